// Feeds every file of the given corpus folders (or single files) once to the target's
// LLVMFuzzerTestOneInput: the corpora run as regression tests in an ordinary build.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// The declaration is weak, so a target without an initializer still links and the pointer is null.
// main calls it only when it is present.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool runFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The result is ignored; a broken check aborts the process through fuzz::fail.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            // Only regular, non-hidden files are taken, in name order, so runs repeat the same
            // sequence; subfolders are not entered.
            for (const QString& name : QDir(arg).entryList(QDir::Files, QDir::Name))
                files << QDir(arg).filePath(name);
        } else {
            files << arg;
        }
        // An empty folder ends the run with status 1 rather than passing with nothing run.
        if (files.isEmpty()) {
            std::fprintf(stderr, "no inputs in %s\n", qPrintable(arg));
            return 1;
        }
        for (const QString& file : files) {
            if (!runFile(file))
                return 1;
            ++count;
        }
    }
    std::printf("%d inputs ran\n", count);
    // With no arguments, nothing runs and the exit status is 1.
    return count > 0 ? 0 : 1;
}
