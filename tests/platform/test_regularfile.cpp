/*
 * Checks every reader of the program's own files against non-regular files and against a size
 * limit. The readers list wraps each reader in a lambda that answers only whether the read worked.
 * A settings.ini is written whose host line also lets the settings loader prove that it read the
 * file. Each reader must accept the regular file and a link to it. Each must refuse a folder, a
 * link to /dev/zero, a FIFO and a link to that FIFO, without ever blocking on the FIFO.
 */
#include "platform/AnsiText.h"
#include "platform/Config.h"
#include "platform/RegistryStore.h"
#include "platform/RegularFile.h"
#include "support/PlantedFifo.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <vector>

namespace {

// Every reader of the program's own files, reduced to "did it read the file".
struct Reader {
    // The row label passed to QVERIFY2, so a failure names the reader.
    const char* name;
    std::function<bool(const QString& path)> reads;
};

// A settings read counts as done only when the host read from the file shows up in the loaded
// config.
std::vector<Reader> readers() {
    return {
        {"whole file", [](const QString& p) { return platform::readRegularFile(p).ok(); }},
        {"file tail", [](const QString& p) { return platform::readRegularFileTail(p, 16).ok(); }},
        {"text lines", [](const QString& p) { return platform::readAnsiLines(p).ok(); }},
        {"last text line", [](const QString& p) { return platform::readLastAnsiLine(p).ok(); }},
        {"settings",
         [](const QString& p) { return platform::loadConfig(p).webHost == "fromfile.test"; }},
        {"registry value",
         [](const QString& p) {
             // The store is rooted at the file's folder and reads the root key, empty here, with
             // the file name as the value name, so the file itself is read as the value.
             return platform::RegistryStore(QFileInfo(p).path())
                 .value({}, QFileInfo(p).fileName())
                 .has_value();
         }},
    };
}

} // namespace

class TestRegularFile : public QObject {
    Q_OBJECT

private slots:
    // A pipe, device or folder in place of a file is refused at once; a regular file, also
    // through a symbolic link, is read.
    void onlyRegularFilesAreRead() {
        QTemporaryDir dir;
        const QString regular = dir.filePath(QStringLiteral("settings.ini"));
        writeFileBytes(regular, "[hosts]\r\nweb=fromfile.test\r\n");
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(QFile::link(regular, link));
        const QString folder = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        const QString device = dir.filePath(QStringLiteral("device"));
        // The link points at a character device, which a reader must refuse and not read
        // endlessly.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));

        for (const Reader& reader : readers()) {
            QVERIFY2(reader.reads(regular), reader.name);
            QVERIFY2(reader.reads(link), reader.name);
            QVERIFY2(!reader.reads(folder), reader.name);
            QVERIFY2(!reader.reads(device), reader.name);

            const QString pipePath = dir.filePath(QStringLiteral("pipe"));
            // Each reader gets a new FIFO and link, so leftovers from the last round are removed
            // first.
            QFile::remove(pipePath);
            PlantedFifo pipe(pipePath);
            QVERIFY(pipe.created());
            const QString pipeLink = dir.filePath(QStringLiteral("pipe-link"));
            QFile::remove(pipeLink);
            QVERIFY(QFile::link(pipePath, pipeLink));
            QVERIFY2(!reader.reads(pipePath), reader.name);
            QVERIFY2(!reader.reads(pipeLink), reader.name);
            // blockedReader reports whether any reader got stuck on the pipe, which must not
            // happen even for the readers that refused it.
            QVERIFY2(!pipe.blockedReader(), reader.name);
        }
    }

    void sizeLimitRefusesLargerFiles() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        writeFileBytes(path, "12345");
        // The limit is inclusive: a 5-byte file passes a limit of 5.
        QCOMPARE(platform::readRegularFile(path, 5)->bytes, QByteArray("12345"));
        const platform::Result<platform::FileBytes> tooLarge = platform::readRegularFile(path, 4);
        QVERIFY(!tooLarge.ok());
        // One byte over the limit fails with EFBIG and a message that says the file is larger.
        QCOMPARE(tooLarge.reason(), EFBIG);
        QVERIFY2(tooLarge.message().contains("larger"), qPrintable(tooLarge.message()));
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "test_regularfile.moc"
