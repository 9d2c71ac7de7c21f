/*
 * Exercises the plain helpers behind the update window. It covers how a version list's bytes
 * become one string, how such a list is read from the app folder, which of two versions counts as
 * newer, and the progress and status texts built from the downloader's numbers. Every test is
 * table-driven except two: readFromAppFolder plants files and a named pipe in a temporary app
 * folder, and the sweep holds ProgressBlockFormatter to a reference built on QString::number.
 */
#include "platform/AppDir.h"
#include "platform/Environment.h"
#include "support/PlantedFifo.h"
#include "support/TestFiles.h"
#include "update/ProgressBlockFormatter.h"
#include "update/UpdateTexts.h"
#include "update/VersionList.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// The version lists as the update reads and compares them, and the texts its window shows
// for the downloader's events.
class TestUpdateCore : public QObject {
    Q_OBJECT

private slots:
    void listContent_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("content");
        // CR LF and a lone CR end a line, lines are joined with nothing between them, and a
        // trailing empty line adds nothing.
        QTest::newRow("one line with CR LF") << QByteArray("2.00.0074\r\n") << "2.00.0074";
        QTest::newRow("no line end") << QByteArray("2.00.0074") << "2.00.0074";
        // "2.00" and "0075" join as "2.000075", with no separator.
        QTest::newRow("two lines joined") << QByteArray("2.00\r\n0075\r\n") << "2.000075";
        QTest::newRow("trailing empty line") << QByteArray("2.00\r\n\r\n") << "2.00";
        QTest::newRow("lone CR ends a line") << QByteArray("2.00\r0075") << "2.000075";
        // A lone LF is kept as an ordinary character.
        QTest::newRow("lone LF stays") << QByteArray("2.00\n0075\n") << "2.00\n0075\n";
        // In LF CR the CR ends the line "a\n", so the LF stays and the CR goes.
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << "a\nb";
        QTest::newRow("empty") << QByteArray() << "";
        // "重大更新" and "请升级" in GBK, over two lines.
        QTest::newRow("GBK notice")
            << QByteArray("\xd6\xd8\xb4\xf3\xb8\xfc\xd0\xc2\r\n\xc7\xeb\xc9\xfd\xbc\xb6\r\n")
            << QStringLiteral("重大更新请升级");
    }
    void listContent() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, content);
        QCOMPARE(VersionList::contentOf(bytes), content);
    }

    void readFromAppFolder() {
        QTemporaryDir dir;
        // Points the app folder at the temporary directory for this test only.
        platform::ScopedEnvironment environment(platform::environment());
        environment->appDir = dir.path();
        writeFileBytes(dir.filePath(QStringLiteral("programversion.lst")), "2.00\r\n0075");
        // List names start with a backslash and are found in the app folder; the file's two lines
        // join as in listContent.
        QCOMPARE(VersionList::read(QStringLiteral("\\programversion.lst")),
                 QStringLiteral("2.000075"));
        // A list that does not exist reads as an empty string.
        QCOMPARE(VersionList::read(QStringLiteral("\\keywordversion.lst")), QString());
        // A folder by that name, or something far too big to be a list, reads as empty.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("webkeywordversion.lst")));
        QCOMPARE(VersionList::read(QStringLiteral("\\webkeywordversion.lst")), QString());
        writeFileBytes(dir.filePath(QStringLiteral("importantinfo.lst")),
                       QByteArray(2 * 1024 * 1024, 'x'));
        // Two MiB counts as too big, so the limit lies somewhere below that.
        QCOMPARE(VersionList::read(QStringLiteral("\\importantinfo.lst")), QString());
        // Nor does a named pipe block the reader: it reads as empty at once.
        PlantedFifo pipe(dir.filePath(QStringLiteral("webprogramversion.lst")));
        QVERIFY(pipe.created());
        QCOMPARE(VersionList::read(QStringLiteral("\\webprogramversion.lst")), QString());
        // The pipe has no writer, so opening it for reading in the ordinary way would wait;
        // blockedReader shows that no reader did.
        QVERIFY(!pipe.blockedReader());
    }

    // isNewer is a plain comparison, server text greater than local text, in UTF-16 code units. So
    // U+1F600, stored as a surrogate pair beginning 0xD83D, sorts below U+FF10 although its code
    // point is higher.
    void newer_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("newer");
        QTest::newRow("later revision") << "2.00.0100"
                                        << "2.00.0074" << true;
        QTest::newRow("same") << "2.00.0074"
                              << "2.00.0074" << false;
        QTest::newRow("older") << "2.00.0074"
                               << "2.00.0100" << false;
        // At the third character '1' beats '0', so the shorter text wins.
        QTest::newRow("text order: 2.1 > 2.00.0074") << "2.1"
                                                     << "2.00.0074" << true;
        // '1' sorts below '9', so 10.0 is not newer than 9.0.
        QTest::newRow("text order: 10.0 < 9.0") << "10.0"
                                                << "9.0" << false;
        // When two texts are equal up to the end of the shorter one, the longer one is greater.
        QTest::newRow("longer with same start") << "2.00.00741"
                                                << "2.00.0074" << true;
        QTest::newRow("empty server") << ""
                                      << "2.00.0074" << false;
        // "0" is newer than an empty local version, while an empty server version is never newer.
        QTest::newRow("empty local") << "0"
                                     << "" << true;
        QTest::newRow("both empty") << ""
                                    << "" << false;
        // 'a' is 0x61 and 'B' is 0x42.
        QTest::newRow("case counts: a > B") << "a"
                                            << "B" << true;
        // Code units, not code points or culture: U+FF10 sorts above a surrogate pair.
        QTest::newRow("code units")
            << QStringLiteral("\uFF10") << QStringLiteral("\U0001F600") << true;
    }
    void newer() {
        QFETCH(QString, server);
        QFETCH(QString, local);
        QFETCH(bool, newer);
        QCOMPARE(VersionList::isNewer(server, local), newer);
    }

    void progressBlock_data() {
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("text");
        // The percent is received over fileSize times 100, rounded to a whole number and shown
        // with one decimal; size and speed are divided by 1024.
        const auto block = [](const char* percent, const char* size, const char* speed) {
            return QStringLiteral("下载进度： %1 %\r\n下载大小： %2\r\n下载速度： %3")
                .arg(QLatin1String(percent), QLatin1String(size), QLatin1String(speed));
        };
        // 512 / 1000 is 51.2 percent, which rounds to 51; 512 / 1024 = 0.5 and 1025 / 1024 =
        // 1.0009765625 exactly.
        QTest::newRow("first chunk") << 512 << 1000 << 1025 << block("51.0", "0.5", "1.0009765625");
        QTest::newRow("whole file")
            << 1000 << 1000 << 1025 << block("100.0", "0.9765625", "1.0009765625");
        // 1 / 8 is 12.5 percent, which rounds to the even 12; 3 / 8 is 37.5, which rounds to 38.
        QTest::newRow("half rounds to even, down")
            << 1 << 8 << 2048 << block("12.0", "0.0009765625", "2");
        QTest::newRow("half rounds to even, up")
            << 3 << 8 << 2048 << block("38.0", "0.0029296875", "2");
        // With no announced size the percent is 0.0, while size and speed are still shown.
        QTest::newRow("no announced size") << 2048 << 0 << 1024 << block("0.0", "2", "1");
        // A speed of 0 is shown as 10 bytes: 10 / 1024 = 0.009765625.
        QTest::newRow("speed 0 shows as 10")
            << 512 << 512 << 0 << block("100.0", "0.5", "0.009765625");
        // 1073741824 over 2147483647 is just above one half, so 50.0; 1073741824 / 1024 = 1048576.
        QTest::newRow("large") << 1073741824 << 2147483647 << 1048576
                               << block("50.0", "1048576", "1024");
        // Bytes received beyond the announced size are not capped, giving 150.0 percent.
        QTest::newRow("more than announced")
            << 1500 << 1000 << 1500 << block("150.0", "1.46484375", "1.46484375");
    }
    void progressBlock() {
        QFETCH(int, received);
        QFETCH(int, fileSize);
        QFETCH(int, speed);
        QFETCH(QString, text);
        QCOMPARE(UpdateTexts::progressBlock(received, fileSize, speed), text);
    }

    // The window's formatter puts the text together from integers; over a sweep of sizes,
    // counts and speeds it must write what the general decimal formatter writes.
    void progressBlockMatchesTheGeneralFormatter() {
        // The reference treats a speed of 0 as 10 and rounds the percent with nearbyint, which
        // rounds halves to even in the default mode. It prints the kilobyte values with 15
        // significant digits.
        const auto reference = [](int received, int fileSize, int speed) {
            if (speed == 0)
                speed = 10;
            const double percent =
                fileSize > 0 ? std::nearbyint(double(received) / double(fileSize) * 100.0) : 0;
            // Large counts lose the tail of their exact fraction at 15 digits: 2147483647 / 1024 =
            // 2097151.9990234375 is written 2097151.99902344, and the formatter must match that
            // too.
            return QStringLiteral("下载进度： %1 %\r\n下载大小： %2\r\n下载速度： %3")
                .arg(QString::number(percent, 'f', 1), QString::number(received / 1024.0, 'g', 15),
                     QString::number(speed / 1024.0, 'g', 15));
        };
        QList<int> counts;
        // The values 0 to 4096 cover every remainder modulo 1024 at least four times, hence every
        // fraction of a kilobyte.
        for (int received = 0; received <= 4096; ++received) // every fraction of a kilobyte
            counts << received;
        // Grows about threefold per step, through 5000, 19999 and 64996, until it passes the int
        // range; qint64 keeps the multiplication from overflowing before the loop test.
        for (qint64 received = 5000; received <= 2147483647; received = received * 3 + 4999)
            counts << int(received);
        // The largest int is added on its own, since the growth steps over it.
        counts << 2147483647;
        ProgressBlockFormatter formatter;
        // A fileSize of 0 takes the no-size branch and 2147483647 is the largest announced size.
        // The speeds include 0, values either side of 1024, and one that grows with received;
        // received / 3 + 7 stays within int.
        for (int fileSize : {0, 8, 1000, 64 << 20, 2147483647})
            for (int received : counts)
                for (int speed : {0, 1, 1023, 1025, 2048, received / 3 + 7})
                    QCOMPARE(formatter.format(received, fileSize, speed),
                             reference(received, fileSize, speed));
    }

    void statusLine_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        const QStringList texts{QStringLiteral("连接服务器..."),
                                QStringLiteral("发送请求..."),
                                QStringLiteral("获取远程文件信息..."),
                                QStringLiteral("下载数据..."),
                                QStringLiteral("停止下载"),
                                QStringLiteral("下载完成"),
                                QStringLiteral("连接服务器失败"),
                                QStringLiteral("发送请求失败"),
                                QStringLiteral("连接服务器"),
                                QStringLiteral("无法保存文件"),
                                QStringLiteral("文件签名无法验证")};
        // Statuses 1 to 11 pick the texts in order, each after the same prefix.
        for (int status = 1; status <= 11; ++status)
            QTest::addRow("status %d", status)
                << status << QStringLiteral("连接状态： ") + texts[status - 1];
        // 0 and anything past 11, negatives included, give the abort text.
        QTest::newRow("status 0") << 0 << QStringLiteral("连接状态： 更新被中止");
        QTest::newRow("status 12") << 12 << QStringLiteral("连接状态： 更新被中止");
        QTest::newRow("status -1") << -1 << QStringLiteral("连接状态： 更新被中止");
    }
    void statusLine() {
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(UpdateTexts::statusLine(status), text);
    }
};

QTEST_GUILESS_MAIN(TestUpdateCore)
#include "test_updatecore.moc"
