/*
 * Tests the GBK text helpers: charCode for single characters, splitAnsiLines, the file readers
 * readAnsiLines and readLastAnsiLine, and writeAnsiLines. Each splitting row is checked in memory
 * and again through a file, so all three splitters must agree. Failed reads give a Result that is
 * not ok and has a message, which keeps them apart from an empty file. The last-line reader is run
 * on sparse files far larger than any whole read, with the window size given by each row.
 */
#include "platform/AnsiText.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAnsiText : public QObject {
    Q_OBJECT

private slots:
    void charCodes_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("code");
        QTest::newRow("ascii letter") << QStringLiteral("s") << 115;
        QTest::newRow("space") << QStringLiteral(" ") << 32;
        QTest::newRow("euro sign is the single byte 0x80") << QString(QChar(0x20AC)) << 128;
        // 0xD6D0 - 65536 and 0xB0A1 - 65536: double-byte codes are negative.
        QTest::newRow("zhong") << QString::fromUtf8("中") << 0xD6D0 - 65536;
        QTest::newRow("first GB2312 hanzi") << QString::fromUtf8("啊") << 0xB0A1 - 65536;
        // A character with no GBK code, such as a lone surrogate or hangul, gives 63, the code of
        // '?'.
        QTest::newRow("lone surrogate has no code") << QString(QChar(0xD83D)) << 63;
        QTest::newRow("hangul has no GBK code") << QString::fromUtf8("한") << 63;
    }
    void charCodes() {
        QFETCH(QString, character);
        QFETCH(int, code);
        // The code is compared as an int, so double-byte codes show up as the negative values the
        // rows give.
        QCOMPARE(int(platform::charCode(character[0])), code);
    }

    void lineSplitting_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("no line end") << QByteArray("abc") << QStringList{"abc"};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        // Only CR ends a line. A lone CR splits the text, and an LF that no CR comes before stays
        // inside the line, so "a\nb\r\n" is a single line.
        QTest::newRow("lone cr ends a line") << QByteArray("a\rb") << QStringList{"a", "b"};
        QTest::newRow("lone lf stays inside") << QByteArray("a\nb\r\n") << QStringList{"a\nb"};
        // The pieces "\r\n", "\r", "a\r\n" and "\r\n" give four lines, and the first, second and
        // last are empty. The final line end does not start a fifth line.
        QTest::newRow("empty lines count")
            << QByteArray("\r\n\ra\r\n\r\n") << QStringList{"", "", "a", ""};
        QTest::newRow("gbk decoded")
            << QByteArray("\xD6\xD0\xCE\xC4\r\nx") << QStringList{QString::fromUtf8("中文"), "x"};
    }
    void lineSplitting() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(platform::splitAnsiLines(bytes), lines);

        // The same bytes are written to a file and read back two ways, whole and by last line.
        // With no lines, the last line must be an empty string.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        writeFileBytes(path, bytes);
        const platform::Result<QStringList> read = platform::readAnsiLines(path);
        QVERIFY(read.ok());
        QCOMPARE(*read, lines);
        const platform::Result<QString> last = platform::readLastAnsiLine(path);
        QVERIFY(last.ok());
        QCOMPARE(*last, lines.isEmpty() ? QString() : lines.last());
    }

    // The last line is found from the file's end: far beyond any size read whole (a sparse
    // file of 3 GiB), and where the window of bytes read ends inside a line or a line end.
    void lastLineOfAnyFile_data() {
        QTest::addColumn<qint64>("leading");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<qint64>("maxLine");
        QTest::addColumn<QString>("line");
        // This is 3 << 30 bytes, or 3 GiB, of leading zeros, written as a sparse file.
        const qint64 huge = qint64(3) << 30;
        QTest::newRow("huge file")
            << huge << QByteArray("\r\nold\r\nnew\r\n") << qint64(64) << "new";
        QTest::newRow("huge file, no final line end")
            << huge << QByteArray("\r\nold\r\nnew") << qint64(64) << "new";
        // With a window of 8 bytes, a line of exactly 8 bytes comes back whole, whether its CR LF
        // is present or not.
        QTest::newRow("line as long as the window")
            << qint64(0) << QByteArray("x\r\n12345678\r\n") << qint64(8) << "12345678";
        QTest::newRow("CR just outside the window")
            << qint64(0) << QByteArray("x\r\n12345678") << qint64(8) << "12345678";
        // Here the line "0123456789" is longer than the 8-byte window, so only its last 8 bytes,
        // "23456789", come back.
        QTest::newRow("longer line shows its end")
            << qint64(0) << QByteArray("x\r\n0123456789") << qint64(8) << "23456789";
        // The file ends in an empty line, which must come back empty and not as "a".
        QTest::newRow("empty last line") << huge << QByteArray("a\r\n\r\n") << qint64(64) << "";
        // Lines around the few kilobytes looked at first, with the default window of 64 KiB.
        for (const qsizetype length : {4094, 4095, 4096, 4097, 70000}) {
            const QByteArray text(length, 'y');
            QTest::newRow(qPrintable(QStringLiteral("line of %1 bytes").arg(length)))
                << huge << QByteArray("x\r\n") + text + "\r\n"
                << qint64(64 * 1024) << QString(text.right(64 * 1024));
        }
    }
    void lastLineOfAnyFile() {
        QFETCH(qint64, leading);
        QFETCH(QByteArray, end);
        QFETCH(qint64, maxLine);
        QFETCH(QString, line);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Times.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(leading)); // sparse: no disk space used
        QVERIFY(file.seek(leading));
        QCOMPARE(file.write(end), end.size());
        file.close();
        // maxLine is the window passed to the reader; the rows above show how it limits the
        // returned line.
        const platform::Result<QString> last = platform::readLastAnsiLine(file.fileName(), maxLine);
        QVERIFY(last.ok());
        QCOMPARE(*last, line);
    }

    void unreadableDiffersFromEmpty() {
        QTemporaryDir dir;
        const platform::Result<QStringList> missing =
            platform::readAnsiLines(dir.filePath(QStringLiteral("none")));
        QVERIFY(!missing.ok());
        QVERIFY(!missing.message().isEmpty());
        // A folder fails to read, just as a missing file does.
        QVERIFY(!platform::readAnsiLines(dir.path()).ok());

        const QString big = dir.filePath(QStringLiteral("big"));
        writeFileBytes(big, QByteArray(100, 'x'));
        // The second argument caps the size read whole. A 100-byte file fails with a cap of 99 and
        // reads with a cap of 100.
        QVERIFY(!platform::readAnsiLines(big, 99).ok());
        QVERIFY(platform::readAnsiLines(big, 100).ok());
    }

    void writesGbkWithCrLf() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(platform::writeAnsiLines(path,
                                         {QString::fromUtf8("中"), QString(), QStringLiteral("x")})
                    .ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each line, empty ones included, is written as GBK followed by CR LF, and the last line
        // gets one too.
        QCOMPARE(file.readAll(), QByteArray("\xD6\xD0\r\n\r\nx\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestAnsiText)
#include "test_ansitext.moc"
