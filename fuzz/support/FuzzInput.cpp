/*
 * Helpers that the harnesses share: splitting one input into file parts, one scratch folder per
 * process, writing and removing files in it, and aborting when a check breaks.
 */
#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

QList<QByteArray> splitParts(const uint8_t* data, size_t size) {
    static const QByteArray separator("\n====\n");
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> parts;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = all.indexOf(separator, start);
        if (at < 0)
            break;
        parts << all.mid(start, at - start);
        start = at + separator.size();
    }
    // The last piece is always appended, so parts is never empty and parts[0] is always safe. An
    // input without a separator gives one part, and "a\n====\n" gives "a" and an empty part.
    parts << all.mid(start);
    return parts;
}

QString scratchFolder() {
    // It is static, so every call returns the same folder, which is removed at normal exit.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvalin-fuzz-XXXXXX"));
    if (!folder.isValid())
        fail("no scratch folder");
    return folder.path();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write a scratch file");
}

void removeFile(const QString& path) {
    QFile::remove(path);
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    // abort raises SIGABRT, which the fuzzing engine reports as a crash and keeps the input.
    std::abort();
}

} // namespace fuzz
