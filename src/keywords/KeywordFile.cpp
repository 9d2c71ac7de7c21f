/*
 * Reads and writes the keyword list as GBK lines. read splits the raw bytes at each CR, taking a
 * following LF with it, and decodes every line through one shared decoder, keeping empty lines.
 * save builds all the bytes with encode, which stops at the first entry it cannot store, and only
 * then hands them to the atomic writer; the other helpers check or clean text before it reaches
 * save.
 */
#include "keywords/KeywordFile.h"

#include "platform/AnsiDecoder.h"
#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QStringEncoder>

#include <algorithm>
#include <cerrno>

namespace KeywordFile {

namespace {

struct Encoded {
    QByteArray bytes;
    QString refused; // the first entry that cannot be stored as it is, with why
};

// The file's bytes for `entries`, through one encoder for all of them.
Encoded encode(const QStringList& entries) {
    // Empty entries are skipped, so {"a", "", "b"} gives "a\r\nb\r\n"; a list with nothing left
    // gives one CR LF. On a refusal the bytes gathered so far are returned unused.
    Encoded encoded;
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            continue;
        // A lone LF stays inside a line when the file is read back; a CR would end it.
        if (entry.contains(u'\r')) {
            encoded.refused = QStringLiteral("the keyword \"%1\" holds a line break").arg(entry);
            return encoded;
        }
        encoded.bytes += encoder.encode(entry);
        if (encoder.hasError()) {
            encoded.refused =
                QStringLiteral("the keyword \"%1\" holds a character GBK cannot store").arg(entry);
            return encoded;
        }
        encoded.bytes += "\r\n";
    }
    if (encoded.bytes.isEmpty())
        encoded.bytes = "\r\n";
    return encoded;
}

bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85);
}

} // namespace

QString path() {
    return platform::appPath(QStringLiteral("\\user.mv"));
}

List read(const QString& path) {
    List list;
    const platform::Result<platform::FileBytes> file = platform::readRegularFile(path);
    if (!file) {
        // ENOENT alone keeps the list readable; every other failure keeps its message and errno.
        list.readable = file.reason() == ENOENT;
        if (!list.readable) {
            list.error = file.message();
            list.errorNumber = file.reason();
        }
        return list;
    }
    // GBK trail bytes never take the values of CR or LF, so the raw bytes split safely.
    static const platform::AnsiDecoder decode;
    const QByteArray& bytes = file->bytes;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] != '\r')
            continue;
        list.entries << decode(QByteArrayView(bytes).sliced(start, i - start));
        // Example: "a\r\r\nb" gives "a", "" and "b": the first CR ends "a", the second with its LF
        // ends an empty line.
        if (i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last CR, or a file with no CR at all, becomes a final entry; an empty file,
    // or one ending in a line end, adds nothing here.
    if (start < n)
        list.entries << decode(QByteArrayView(bytes).sliced(start));
    return list;
}

QStringList load(const QString& path) {
    return read(path).entries;
}

QStringList withoutEmpty(const QStringList& entries) {
    QStringList kept;
    kept.reserve(entries.size());
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            kept << entry;
    return kept;
}

bool hasLineBreak(const QString& text) {
    return std::any_of(text.begin(), text.end(), isLineBreak);
}

QString withoutLineBreaks(const QString& text) {
    QString kept = text;
    kept.removeIf(isLineBreak);
    return kept;
}

std::optional<QString> firstUnstorable(const QStringList& entries) {
    for (const QString& entry : entries) {
        bool lossless = true;
        // Only the lossless flag is used; the converted bytes are dropped.
        platform::toAnsi(entry, &lossless);
        if (!lossless)
            return entry;
    }
    return std::nullopt;
}

platform::Result<> save(const QString& path, const QStringList& entries) {
    const Encoded encoded = encode(entries);
    if (!encoded.refused.isEmpty())
        return platform::Result<>::failure(encoded.refused);
    return platform::writeFileAtomically(path, encoded.bytes);
}

} // namespace KeywordFile
