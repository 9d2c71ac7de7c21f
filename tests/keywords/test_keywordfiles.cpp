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
        QTest::addColumn<int>("row"); // -1: all
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("middle record")
            << QByteArray("r1\r\nr2\r\nr3\r\n") << 1 << QByteArray("r1\r\nr3\r\n");
        QTest::newRow("all: zero bytes") << QByteArray("r1\r\nr2\r\nr3") << -1 << QByteArray();
        QTest::newRow("empty lines not written back")
            << QByteArray("r1\r\n\r\n\r\nr2\r\n\r\nr3\r\n") << 0 << QByteArray("r2\r\nr3\r\n");
        QTest::newRow("spaces kept") << QByteArray(" r1 \r\nr2\r\n") << 1 << QByteArray(" r1 \r\n");
        QTest::newRow("the chosen one of two equal records")
            << QByteArray("x\r\ny\r\nx\r\n") << 2 << QByteArray("x\r\ny\r\n");
        QTest::newRow("every line end becomes CR LF, lone LF stays inside")
            << QByteArray("a\rb\nc\r\nd\re") << 2 << QByteArray("a\r\nb\nc\r\ne\r\n");
        QTest::newRow("lines GBK cannot decode are kept byte for byte")
            << QByteArray("\x81\x7f\xff raw\r\nok\r\n") << 1 << QByteArray("\x81\x7f\xff raw\r\n");
        QTest::newRow("and deleted when chosen")
            << QByteArray("\x81\x7f\xff raw\r\nok\r\n") << 0 << QByteArray("ok\r\n");
    }
    void historyRemove() {
        QFETCH(QByteArray, before);
        QFETCH(int, row);
        QFETCH(QByteArray, after);
        writeFileBytes(file("jl.wvh"), before);
        const HistoryFile::Read shown = HistoryFile::read(file("jl.wvh"));
        QVERIFY(shown.result.ok());
        const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(
            file("jl.wvh"), shown.snapshot, row < 0 ? std::nullopt : std::optional<qsizetype>(row));
        QVERIFY2(rewrite.result.ok(), qPrintable(rewrite.result.message()));
        QVERIFY(rewrite.followsShown);
        QCOMPARE(fileBytes(file("jl.wvh")), after);
        QCOMPARE(rewrite.snapshot->records(), HistoryFile::load(file("jl.wvh")));
    }

    // The filter appends while the list is shown; a deletion must not lose what it added.
    void historyRecordsAppendedAfterLoadSurvive() {
        writeFileBytes(file("jl.wvh"), "r1\r\nr2\r\nr3\r\n");
        const HistoryFile::SnapshotPtr shown = HistoryFile::read(file("jl.wvh")).snapshot;
        QFile appender(file("jl.wvh"));
        QVERIFY(appender.open(QIODevice::Append));
        appender.write(gbk(QStringLiteral("新记录\r\n")));
        appender.close();

        HistoryFile::Rewrite rewrite = HistoryFile::removeRows(file("jl.wvh"), shown, 1);
        QVERIFY(rewrite.result.ok());
        QVERIFY(rewrite.followsShown);
        QCOMPARE(fileBytes(file("jl.wvh")), "r1\r\nr3\r\n" + gbk(QStringLiteral("新记录\r\n")));
        QCOMPARE(rewrite.snapshot->records(), (QStringList{"r1", "r3", QStringLiteral("新记录")}));

        // Deleting everything that was shown still keeps a record that arrived meanwhile.
        appender.open(QIODevice::Append);
        appender.write("r4\r\n");
        appender.close();
        rewrite = HistoryFile::removeRows(file("jl.wvh"), rewrite.snapshot, std::nullopt);
        QVERIFY(rewrite.result.ok());
        QCOMPARE(fileBytes(file("jl.wvh")), QByteArray("r4\r\n"));
        QCOMPARE(rewrite.snapshot->records(), QStringList{"r4"});
    }

    // The filter started the file anew meanwhile: only a record equal to the chosen one goes.
    void historyReplacedFileLosesOnlyTheChosenRecord_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("still there") << 1 << QByteArray("n1\r\nn2\r\n");
        QTest::newRow("no longer there") << 0 << QByteArray("n1\r\nr2\r\nn2\r\n");
        QTest::newRow("all shown") << -1 << QByteArray("n1\r\nn2\r\n");
    }
    void historyReplacedFileLosesOnlyTheChosenRecord() {
        QFETCH(int, row);
        QFETCH(QByteArray, after);
        writeFileBytes(file("jl.wvh"), "r1\r\nr2\r\n");
        const HistoryFile::SnapshotPtr shown = HistoryFile::read(file("jl.wvh")).snapshot;
        writeFileBytes(file("jl.wvh"), "n1\r\nr2\r\nn2\r\n");
        const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(
            file("jl.wvh"), shown, row < 0 ? std::nullopt : std::optional<qsizetype>(row));
        QVERIFY(rewrite.result.ok());
        QVERIFY(!rewrite.followsShown);
        QCOMPARE(fileBytes(file("jl.wvh")), after);
        QCOMPARE(rewrite.snapshot->records(), HistoryFile::load(file("jl.wvh")));
    }

    void historyFailedRewriteKeepsTheFile() {
        const QByteArray before = QByteArray("r1\r\n").repeated(20);
        writeFileBytes(file("jl.wvh"), before);
        const HistoryFile::SnapshotPtr shown = HistoryFile::read(file("jl.wvh")).snapshot;
        HistoryFile::Rewrite rewrite;
        {
            FileSizeLimit full(16);
            rewrite = HistoryFile::removeRows(file("jl.wvh"), shown, 0);
        }
        QVERIFY(!rewrite.result.ok());
        QCOMPARE(fileBytes(file("jl.wvh")), before);
        QCOMPARE(rewrite.snapshot->size(), 20);
    }

    // A pipe in place of either file: refused at once, never waited on, never replaced.
    void plantedPipesAreRefusedAtOnce() {
        PlantedFifo keywords(file("pipe.mv"));
        PlantedFifo history(file("pipe.wvh"));
        QVERIFY(keywords.created() && history.created());
        QCOMPARE(KeywordFile::load(file("pipe.mv")), QStringList());
        QCOMPARE(HistoryFile::load(file("pipe.wvh")), QStringList());
        QVERIFY(!HistoryFile::read(file("pipe.wvh")).result.ok());
        const auto shown = std::make_shared<const HistoryFile::Snapshot>(QByteArray("r1\r\n"));
        QVERIFY(!HistoryFile::removeRows(file("pipe.wvh"), shown, 0).result.ok());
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
        const HistoryFile::SnapshotPtr shown = HistoryFile::read(file("jl.wvh")).snapshot;
        QCOMPARE(shown->size(), 40000);
        const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(file("jl.wvh"), shown, 39999);
        QVERIFY(rewrite.result.ok());
        QCOMPARE(rewrite.snapshot->size(), 39999);
        QCOMPARE(fileBytes(file("jl.wvh")), before.left(before.size() - 14));
    }
};

QTEST_GUILESS_MAIN(TestKeywordFiles)
#include "test_keywordfiles.moc"
