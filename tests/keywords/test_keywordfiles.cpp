#include "keywords/HistoryFile.h"
#include "keywords/KeywordFile.h"
#include "platform/AnsiText.h"
#include "support/FileSizeLimit.h"
#include "support/PlantedFifo.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray gbk(const QString& text) {
    return platform::toAnsi(text);
}

} // namespace

// The keyword list the engine reads and the interception history the filter writes, as real
// GBK files with every kind of line end.
class TestKeywordFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString file(const char* name) const { return dir_.filePath(QLatin1String(name)); }

private slots:
    void keywordsLoad_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("single CR LF: one empty entry") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("runs of empty lines kept")
            << QByteArray("a\r\n\r\n\r\nb\r\n") << QStringList{"a", "", "", "b"};
        QTest::newRow("lone CR ends, lone LF stays, last line unended")
            << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b\nc", "d"};
        QTest::newRow("duplicates and spaces")
            << QByteArray("dup\r\ndup\r\n  \r\n") << QStringList{"dup", "dup", "  "};
        QTest::newRow("GBK") << gbk(QStringLiteral("赌博\r\n网址")) + "\r\n"
                             << QStringList{QStringLiteral("赌博"), QStringLiteral("网址")};
    }
    void keywordsLoad() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        writeFileBytes(file("user.mv"), bytes);
        QCOMPARE(KeywordFile::load(file("user.mv")), entries);
    }

    void keywordsLoadMissingFileGivesEmptyList() {
        QCOMPARE(KeywordFile::load(file("absent.mv")), QStringList());
    }

    void keywordsSave_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty list: a single CR LF") << QStringList() << QByteArray("\r\n");
        QTest::newRow("only empty entries") << QStringList{"", ""} << QByteArray("\r\n");
        QTest::newRow("gaps removed")
            << QStringList{"a", "", "", "b", ""} << QByteArray("a\r\nb\r\n");
        QTest::newRow("duplicates kept, spaces kept")
            << QStringList{"dup", " x ", "dup"} << QByteArray("dup\r\n x \r\ndup\r\n");
        QTest::newRow("GBK") << QStringList{QStringLiteral("赌博")}
                             << gbk(QStringLiteral("赌博")) + "\r\n";
    }
    void keywordsSave() {
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, bytes);
        QVERIFY(KeywordFile::save(file("user.mv"), entries).ok());
        QCOMPARE(fileBytes(file("user.mv")), bytes);
    }

    void keywordsEmptyListRoundTrip() {
        QVERIFY(KeywordFile::save(file("user.mv"), {}).ok());
        const QStringList loaded = KeywordFile::load(file("user.mv"));
        QCOMPARE(loaded, QStringList{""});
        QVERIFY(KeywordFile::save(file("user.mv"), loaded).ok());
        QCOMPARE(fileBytes(file("user.mv")), QByteArray("\r\n"));
    }

    void keywordsFailedSaveKeepsTheOldFile_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("disk full") << QStringList{QString(64, u'x')} << true;
        QTest::newRow("not representable in GBK")
            << QStringList{QStringLiteral("ok"), QStringLiteral("smile\U0001F600")} << false;
    }
    void keywordsFailedSaveKeepsTheOldFile() {
        QFETCH(QStringList, entries);
        QFETCH(bool, diskFull);
        writeFileBytes(file("user.mv"), "old\r\n");
        platform::Result saved = platform::Result::success();
        if (diskFull) {
            FileSizeLimit full(16);
            saved = KeywordFile::save(file("user.mv"), entries);
        } else {
            saved = KeywordFile::save(file("user.mv"), entries);
        }
        QVERIFY(!saved.ok());
        QVERIFY(!saved.message().isEmpty());
        QCOMPARE(fileBytes(file("user.mv")), QByteArray("old\r\n"));
    }

    void historyLoad_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("empty lines dropped")
            << QByteArray("\r\na\r\n\r\n\r\nb\r\n\r") << QStringList{"a", "b"};
        QTest::newRow("spaces kept") << QByteArray("  a  \r\n\t\r\n") << QStringList{"  a  ", "\t"};
        QTest::newRow("lone CR ends, lone LF stays")
            << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b\nc", "d"};
        QTest::newRow("GBK") << gbk(QStringLiteral("2026-12-12 拦截 色情网站\r\n"))
                             << QStringList{QStringLiteral("2026-12-12 拦截 色情网站")};
    }
    void historyLoad() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, records);
        writeFileBytes(file("jl.wvh"), bytes);
        QCOMPARE(HistoryFile::load(file("jl.wvh")), records);
    }

    void historyLoadMissingFileGivesNoRecords() {
        QCOMPARE(HistoryFile::load(file("absent.wvh")), QStringList());
    }

    void historyRemove_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("middle record")
            << QByteArray("r1\r\nr2\r\nr3\r\n") << QStringList{"r2"} << QByteArray("r1\r\nr3\r\n");
        QTest::newRow("all: zero bytes")
            << QByteArray("r1\r\nr2\r\nr3") << QStringList{"r1", "r2", "r3"} << QByteArray();
        QTest::newRow("empty lines not written back")
            << QByteArray("r1\r\n\r\n\r\nr2\r\n\r\nr3\r\n") << QStringList{"r1"}
            << QByteArray("r2\r\nr3\r\n");
        QTest::newRow("spaces kept")
            << QByteArray(" r1 \r\nr2\r\n") << QStringList{"r2"} << QByteArray(" r1 \r\n");
        QTest::newRow("one of two equal records")
            << QByteArray("x\r\ny\r\nx\r\n") << QStringList{"x"} << QByteArray("y\r\nx\r\n");
        QTest::newRow("every line end becomes CR LF, lone LF stays inside")
            << QByteArray("a\rb\nc\r\nd\re") << QStringList{"d"}
            << QByteArray("a\r\nb\nc\r\ne\r\n");
        QTest::newRow("lines GBK cannot decode are kept byte for byte")
            << QByteArray("\x81\x7f\xff raw\r\nok\r\n") << QStringList{"ok"}
            << QByteArray("\x81\x7f\xff raw\r\n");
        QTest::newRow("a record no longer in the file deletes nothing")
            << QByteArray("r1\r\n") << QStringList{"gone"} << QByteArray("r1\r\n");
    }
    void historyRemove() {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, deleted);
        QFETCH(QByteArray, after);
        writeFileBytes(file("jl.wvh"), before);
        const HistoryFile::Rewrite rewrite = HistoryFile::removeRecords(file("jl.wvh"), deleted);
        QVERIFY2(rewrite.result.ok(), qPrintable(rewrite.result.message()));
        QCOMPARE(fileBytes(file("jl.wvh")), after);
        QCOMPARE(rewrite.records, HistoryFile::load(file("jl.wvh")));
    }

    // The filter appends while the list is shown; a deletion must not lose what it added.
    void historyRecordsAppendedAfterLoadSurvive() {
        writeFileBytes(file("jl.wvh"), "r1\r\nr2\r\nr3\r\n");
        const QStringList shown = HistoryFile::load(file("jl.wvh"));
        QFile appender(file("jl.wvh"));
        QVERIFY(appender.open(QIODevice::Append));
        appender.write(gbk(QStringLiteral("新记录\r\n")));
        appender.close();

        HistoryFile::Rewrite rewrite = HistoryFile::removeRecords(file("jl.wvh"), {shown[1]});
        QVERIFY(rewrite.result.ok());
        QCOMPARE(fileBytes(file("jl.wvh")), "r1\r\nr3\r\n" + gbk(QStringLiteral("新记录\r\n")));
        QCOMPARE(rewrite.records, (QStringList{"r1", "r3", QStringLiteral("新记录")}));

        // Deleting everything that was shown still keeps a record that arrived meanwhile.
        appender.open(QIODevice::Append);
        appender.write("r4\r\n");
        appender.close();
        rewrite = HistoryFile::removeRecords(file("jl.wvh"), rewrite.records);
        QVERIFY(rewrite.result.ok());
        QCOMPARE(fileBytes(file("jl.wvh")), QByteArray("r4\r\n"));
        QCOMPARE(rewrite.records, QStringList{"r4"});
    }

    void historyFailedRewriteKeepsTheFile() {
        const QByteArray before = QByteArray("r1\r\n").repeated(20);
        writeFileBytes(file("jl.wvh"), before);
        HistoryFile::Rewrite rewrite;
        {
            FileSizeLimit full(16);
            rewrite = HistoryFile::removeRecords(file("jl.wvh"), {"r1"});
        }
        QVERIFY(!rewrite.result.ok());
        QCOMPARE(fileBytes(file("jl.wvh")), before);
        QCOMPARE(rewrite.records.size(), 20);
    }

    // A pipe in place of either file: refused at once, never waited on, never replaced.
    void plantedPipesAreRefusedAtOnce() {
        PlantedFifo keywords(file("pipe.mv"));
        PlantedFifo history(file("pipe.wvh"));
        QVERIFY(keywords.created() && history.created());
        QCOMPARE(KeywordFile::load(file("pipe.mv")), QStringList());
        QCOMPARE(HistoryFile::load(file("pipe.wvh")), QStringList());
        QVERIFY(!HistoryFile::removeRecords(file("pipe.wvh"), {"r1"}).result.ok());
        QVERIFY(QFileInfo(file("pipe.wvh")).isFile() == false);
        QVERIFY(!keywords.blockedReader());
        QVERIFY(!history.blockedReader());
        QFile::remove(file("pipe.mv"));
        QFile::remove(file("pipe.wvh"));
    }

    // More records than a 16-bit count can hold: nothing is cut by a deletion.
    void historyBeyond32767RecordsIsKeptWhole() {
        QByteArray before;
        for (int i = 0; i < 40000; ++i)
            before += "record " + QByteArray::number(i) + "\r\n";
        writeFileBytes(file("jl.wvh"), before);
        QCOMPARE(HistoryFile::load(file("jl.wvh")).size(), 40000);
        const HistoryFile::Rewrite rewrite =
            HistoryFile::removeRecords(file("jl.wvh"), {"record 39999"});
        QVERIFY(rewrite.result.ok());
        QCOMPARE(rewrite.records.size(), 39999);
        QCOMPARE(fileBytes(file("jl.wvh")), before.left(before.size() - 14));
    }
};

QTEST_GUILESS_MAIN(TestKeywordFiles)
#include "test_keywordfiles.moc"
