/*
 * Tests the keyword list and the interception history against files written byte for byte in a
 * temporary directory. Loading the keyword list keeps empty entries while saving drops them; the
 * history drops empty lines on load. Row removal works from a snapshot read earlier and must merge
 * with records appended meanwhile, or with a file put in its place. A rewrite killed partway
 * leaves a journal that the next read must resolve. The same binary also serves as the child
 * process that deletes records and is killed; main chooses that mode from its command line.
 */
#include "keywords/HistoryFile.h"
#include "keywords/KeywordFile.h"
#include "platform/AnsiText.h"
#include "support/FileSizeLimit.h"
#include "support/HistoryWriterProcess.h"
#include "support/PlantedFifo.h"
#include "support/TestFiles.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

QByteArray gbk(const QString& text) {
    // Test bytes come from the platform's ANSI conversion, which these rows treat as GBK.
    return platform::toAnsi(text);
}

// "TAG 0" .. "TAG count-1", each followed by CR LF.
QByteArray numberedRecords(const char* tag, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += tag + (' ' + QByteArray::number(i)) + "\r\n";
    return bytes;
}

// The history as a writer and repeated deletions of its first record may leave it: the last
// records of the original list "orig <i>" without a gap, then the writer's records "w 1" ..
// "w <n>" without a gap. Empty when it is so (`written` then holds n), else what is wrong.
QString checkOriginalTailThenWriter(const HistoryFile::Snapshot& history, int original,
                                    int* written) {
    qsizetype row = 0;
    // expected stays -1 when no "orig" line is left, so a history holding only writer records
    // passes the end check below.
    int expected = -1;
    for (; row < history.size() && history.line(row).startsWith("orig "); ++row) {
        // sliced(5) drops the "orig " prefix, leaving only the number.
        const int n = history.line(row).sliced(5).toByteArray().toInt();
        if (expected >= 0 && n != expected)
            return QStringLiteral("row %1: orig %2 where orig %3 belongs")
                .arg(row)
                .arg(n)
                .arg(expected);
        expected = n + 1;
    }
    // Only first records are ever deleted, so the run of originals must reach the last number. For
    // 100000 originals the run ends at "orig 99999", making expected 100000.
    if (expected >= 0 && expected != original)
        return QStringLiteral("the original records end at %1, not %2").arg(expected).arg(original);
    *written = 0;
    for (; row < history.size(); ++row) {
        // Writer records are numbered from 1, so the k-th line after the originals must read "w
        // k".
        const QByteArray want = "w " + QByteArray::number(*written + 1);
        if (history.line(row) != want)
            return QStringLiteral("row %1: \"%2\" where \"%3\" belongs")
                .arg(row)
                .arg(QString::fromLatin1(
                         history.line(row)
                             .first(std::min<qsizetype>(40, history.line(row).size()))
                             .toByteArray()),
                     QString::fromLatin1(want));
        ++*written;
    }
    return QString();
}

// Kept in a global so the hook lambda needs no capture.
int g_stopAtStep = -1;

// The child process of historyKilledDeletionsLeaveOldOrNew(): deletes the first record of
// the history again and again, and kills itself at a given step of a rewrite if asked to.
int deleteFirstRecordsForever(const QString& path, int stopAtStep) {
    g_stopAtStep = stopAtStep;
    HistoryFile::setRewriteStepHook([](HistoryFile::RewriteStep step) {
        if (int(step) == g_stopAtStep)
            ::raise(SIGKILL);
    });
    for (;;) {
        const HistoryFile::Read shown = HistoryFile::read(path);
        // Each pass reads the file again, so it sees the writer's appends and whatever a killed
        // predecessor left. It exits 1 when the read fails or the history is empty, and 2 when a
        // removal fails.
        if (!shown.result || shown.snapshot->size() == 0)
            return 1;
        if (!HistoryFile::removeRows(path, shown.snapshot, 0).result)
            return 2;
    }
}

} // namespace

// The keyword list the engine reads and the interception history the filter writes, as real
// GBK files with every kind of line end.
class TestKeywordFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The temporary directory lives as long as the test object, so files persist from one test to
    // the next and each test writes what it reads first.
    QString file(const char* name) const { return dir_.filePath(QLatin1String(name)); }

private slots:
    void keywordsLoad_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        // A lone CR LF gives one empty entry, while zero bytes give none.
        QTest::newRow("single CR LF: one empty entry") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("runs of empty lines kept")
            << QByteArray("a\r\n\r\n\r\nb\r\n") << QStringList{"a", "", "", "b"};
        // Only CR ends a line here: the text splits at the lone CR and at CR LF, the LF between b
        // and c stays inside an entry, and the unended "d" still counts.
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
        // Saving never writes zero bytes: an empty list becomes a single CR LF.
        QTest::newRow("empty list: a single CR LF") << QStringList() << QByteArray("\r\n");
        QTest::newRow("only empty entries") << QStringList{"", ""} << QByteArray("\r\n");
        // Empty entries are dropped on save though loading keeps them, so load followed by save is
        // not the identity.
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
        // The round trip settles after one pass: an empty list becomes CR LF, that loads as one
        // empty entry, and the entry saves as CR LF again.
        QCOMPARE(loaded, QStringList{""});
        QVERIFY(KeywordFile::save(file("user.mv"), loaded).ok());
        QCOMPARE(fileBytes(file("user.mv")), QByteArray("\r\n"));
    }

    void keywordsFailedSaveKeepsTheOldFile_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("diskFull");
        // 64 bytes of 'x' cannot fit under the 16-byte file limit. The second row holds a
        // character GBK cannot encode. Both saves must fail with a message and leave "old" in
        // place.
        QTest::newRow("disk full") << QStringList{QString(64, u'x')} << true;
        QTest::newRow("not representable in GBK")
            << QStringList{QStringLiteral("ok"), QStringLiteral("smile\U0001F600")} << false;
    }
    void keywordsFailedSaveKeepsTheOldFile() {
        QFETCH(QStringList, entries);
        QFETCH(bool, diskFull);
        writeFileBytes(file("user.mv"), "old\r\n");
        platform::Result<> saved = platform::Result<>::success();
        if (diskFull) {
            // The limit lasts only while `full` is in scope, so the comparison of the file
            // afterwards is not affected by it.
            FileSizeLimit full(16);
            saved = KeywordFile::save(file("user.mv"), entries);
        } else {
            // The branches differ only in the size limit.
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
        // Lines made only of spaces or a tab are records, unlike empty lines.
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
        // -1 stands for std::nullopt below, which removes every shown record.
        QTest::addColumn<int>("row"); // -1: all
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("middle record")
            << QByteArray("r1\r\nr2\r\nr3\r\n") << 1 << QByteArray("r1\r\nr3\r\n");
        // Removing everything leaves zero bytes, not the single CR LF a keyword save writes.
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
        // followsShown holds here because nothing touched the file between the read and the
        // removal.
        QVERIFY(rewrite.followsShown);
        QCOMPARE(fileBytes(file("jl.wvh")), after);
        // The returned snapshot equals a fresh load of the rewritten file, so a caller can show it
        // without reading again.
        QCOMPARE(rewrite.snapshot->records(), HistoryFile::load(file("jl.wvh")));
    }

    // The filter appends while the list is shown; a deletion must not lose what it added.
    void historyRecordsAppendedAfterLoadSurvive() {
        writeFileBytes(file("jl.wvh"), "r1\r\nr2\r\nr3\r\n");
        // The snapshot is taken before the append, so the new record lies past the end of what was
        // shown.
        const HistoryFile::SnapshotPtr shown = HistoryFile::read(file("jl.wvh")).snapshot;
        QFile appender(file("jl.wvh"));
        QVERIFY(appender.open(QIODevice::Append));
        appender.write(gbk(QStringLiteral("新记录\r\n")));
        appender.close();

        HistoryFile::Rewrite rewrite = HistoryFile::removeRows(file("jl.wvh"), shown, 1);
        QVERIFY(rewrite.result.ok());
        QVERIFY(rewrite.followsShown);
        // The appended record is kept after the rewrite and in the new snapshot, and followsShown
        // stays true because the shown bytes still begin the file.
        QCOMPARE(fileBytes(file("jl.wvh")), "r1\r\nr3\r\n" + gbk(QStringLiteral("新记录\r\n")));
        QCOMPARE(rewrite.snapshot->records(), (QStringList{"r1", "r3", QStringLiteral("新记录")}));

        // Deleting everything that was shown still keeps a record that arrived meanwhile.
        appender.open(QIODevice::Append);
        appender.write("r4\r\n");
        appender.close();
        // The new snapshot is passed in. nullopt removes its three records, but "r4" arrived after
        // it was taken and stays.
        rewrite = HistoryFile::removeRows(file("jl.wvh"), rewrite.snapshot, std::nullopt);
        QVERIFY(rewrite.result.ok());
        QCOMPARE(fileBytes(file("jl.wvh")), QByteArray("r4\r\n"));
        QCOMPARE(rewrite.snapshot->records(), QStringList{"r4"});
    }

    // The filter started the file anew meanwhile: only a record equal to the chosen one goes.
    void historyReplacedFileLosesOnlyTheChosenRecord_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("after");
        // The file now holds n1, r2, n2 where r1, r2 was shown. Row 1 ("r2") is still present and
        // goes. Row 0 ("r1") is absent, so nothing goes. With all rows chosen, only "r2" is found.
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
        // followsShown is false because the file no longer begins with the shown content.
        QVERIFY(!rewrite.followsShown);
        QCOMPARE(fileBytes(file("jl.wvh")), after);
        QCOMPARE(rewrite.snapshot->records(), HistoryFile::load(file("jl.wvh")));
    }

    void historyFailedRewriteKeepsTheFile() {
        const QByteArray before = numberedRecords("r", 20);
        writeFileBytes(file("jl.wvh"), before);
        const HistoryFile::SnapshotPtr shown = HistoryFile::read(file("jl.wvh")).snapshot;
        HistoryFile::Rewrite rewrite;
        {
            // Twenty records are far larger than 16 bytes, so the rewrite cannot be written.
            FileSizeLimit full(16);
            rewrite = HistoryFile::removeRows(file("jl.wvh"), shown, 0);
        }
        QVERIFY(!rewrite.result.ok());
        QCOMPARE(fileBytes(file("jl.wvh")), before);
        // On failure the returned snapshot still holds all 20 shown rows.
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
        // The snapshot is built straight from bytes, so the removal is attempted even though
        // reading the pipe failed.
        const auto shown = std::make_shared<const HistoryFile::Snapshot>(QByteArray("r1\r\n"));
        QVERIFY(!HistoryFile::removeRows(file("pipe.wvh"), shown, 0).result.ok());
        // The pipe must not have been replaced by a regular file.
        QVERIFY(QFileInfo(file("pipe.wvh")).isFile() == false);
        // Per the helper, nothing was left blocked reading either pipe.
        QVERIFY(!keywords.blockedReader());
        QVERIFY(!history.blockedReader());
        // Removed here because the directory is shared with the later tests.
        QFile::remove(file("pipe.mv"));
        QFile::remove(file("pipe.wvh"));
    }

    // A filter appends every 5 ms through a handle reopened per record or held open, while
    // records are deleted: every record it wrote is in the file afterwards, exactly once.
    void historyLiveWriterLosesNothing_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("original");
        QTest::addColumn<int>("deletions");
        QTest::newRow("reopened per record, 50 records") << false << 50 << 20;
        QTest::newRow("held open, 50 records") << true << 50 << 20;
        // With a million records each rewrite takes long enough for the writer to append during
        // it. Fewer deletions keep the run short.
        QTest::newRow("reopened per record, a million records") << false << 1000000 << 4;
        QTest::newRow("held open, a million records") << true << 1000000 << 4;
    }
    void historyLiveWriterLosesNothing() {
        QFETCH(bool, held);
        QFETCH(int, original);
        QFETCH(int, deletions);
        const QString path = file("live.wvh");
        writeFileBytes(path, numberedRecords("orig", original));
        HistoryWriterProcess writer;
        QVERIFY(writer.start(path, QStringLiteral("w"),
                             held ? HistoryWriterProcess::Mode::Held
                                  : HistoryWriterProcess::Mode::Reopen));

        // Seeding with the record count makes the chosen rows repeat from run to run.
        QRandomGenerator random(original);
        HistoryFile::SnapshotPtr shown = HistoryFile::read(path).snapshot;
        QSet<int> deleted;
        for (int i = 0; i < deletions; ++i) {
            // The bound shrinks by one per deletion, so the row always falls among the remaining
            // originals, which precede every writer record. The number is read from "orig N"
            // before the row goes.
            const int row = int(random.bounded(original - i)); // among the original records
            deleted.insert(shown->line(row).sliced(5).toByteArray().toInt());
            const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(path, shown, row);
            QVERIFY2(rewrite.result.ok(), qPrintable(rewrite.result.message()));
            QVERIFY(rewrite.followsShown);
            // Each rewrite's snapshot is used for the next deletion, so followsShown must keep
            // holding while the writer only appends.
            shown = rewrite.snapshot;
            QThread::msleep(20); // the writer appends in between
        }
        // stop() returns how many records the writer wrote.
        const int written = writer.stop();
        QVERIFY(written > 0);

        QByteArray expected;
        for (int i = 0; i < original; ++i)
            if (!deleted.contains(i))
                expected += "orig " + QByteArray::number(i) + "\r\n";
        for (int n = 1; n <= written; ++n)
            expected += "w " + QByteArray::number(n) + "\r\n";
        const QByteArray after = fileBytes(path);
        QVERIFY2(after == expected, qPrintable(QStringLiteral("%1 records written, file of %2 "
                                                              "bytes where %3 belong")
                                                   .arg(written)
                                                   .arg(after.size())
                                                   .arg(expected.size())));
        // After successful rewrites no journal is left behind.
        QVERIFY(!QFileInfo::exists(HistoryFile::journalPath(path)));
    }

    // A process deleting records is killed at each step of a rewrite, then at random moments
    // (some of them while it completes the rewrite the last one cut short), while a writer
    // appends through a held handle: the next reader finds the old or the new content, with
    // every appended record.
    void historyKilledDeletionsLeaveOldOrNew() {
        const QString path = file("killed.wvh");
        constexpr int kOriginal = 100000;
        writeFileBytes(path, numberedRecords("orig", kOriginal));
        HistoryWriterProcess writer;
        QVERIFY(writer.start(path, QStringLiteral("w"), HistoryWriterProcess::Mode::Held));
        // The read resolves any journal a killed child left. The check then requires that the
        // journal is gone, that the history is an unbroken tail of originals followed by writer
        // records, and that at least one writer record exists.
        const auto check = [&] {
            const HistoryFile::Read now = HistoryFile::read(path);
            QVERIFY2(now.result.ok(), qPrintable(now.result.message()));
            QVERIFY(!QFileInfo::exists(HistoryFile::journalPath(path)));
            int written = 0;
            const QString wrong = checkOriginalTailThenWriter(*now.snapshot, kOriginal, &written);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            QVERIFY(written > 0);
        };
        const auto child = [&](int stopAtStep) {
            auto process = std::make_unique<QProcess>();
            process->start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--delete-first-records"), path, QString::number(stopAtStep)});
            return process;
        };

        // One child per rewrite step from JournalWritten to Truncated, each killing itself at that
        // step. The crash exit and the journal on disk show it died inside a rewrite.
        for (int step = int(HistoryFile::RewriteStep::JournalWritten);
             step <= int(HistoryFile::RewriteStep::Truncated); ++step) {
            const auto process = child(step);
            QVERIFY(process->waitForFinished(30000));
            QCOMPARE(process->exitStatus(), QProcess::CrashExit);
            QVERIFY(QFileInfo::exists(HistoryFile::journalPath(path)));
            // The writer holds its handle, so it keeps appending to whatever file the kill left.
            QThread::msleep(30); // the writer appends to the file as the kill left it
            check();
            // A failing QVERIFY returns only from the lambda, so the test checks for the failure
            // here and stops.
            if (QTest::currentTestFailed())
                return;
        }
        QRandomGenerator random(25);
        // Fifteen children are killed from outside after 20 to 119 ms. Only every third kill is
        // followed by a check; the other two are left for the next child's read to resolve.
        for (int i = 0; i < 15; ++i) {
            const auto process = child(-1);
            QVERIFY(process->waitForStarted());
            QThread::msleep(random.bounded(20, 120));
            process->kill();
            QVERIFY(process->waitForFinished(10000));
            if (i % 3 == 2) { // the next child completes what this one left
                check();
                if (QTest::currentTestFailed())
                    return;
            }
        }
        const int written = writer.stop();
        int found = 0;
        const QString wrong =
            checkOriginalTailThenWriter(*HistoryFile::read(path).snapshot, kOriginal, &found);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(found, written);
    }

    // A deletion killed half-way, then the file put anew in the history's place (rewritten in
    // place or replaced by another): the recovery copy is not applied to the new file.
    void historyRecoveryCopyOfAnotherFileIsDropped_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("written over in place") << true;
        QTest::newRow("replaced by a new file") << false;
    }
    void historyRecoveryCopyOfAnotherFileIsDropped() {
        QFETCH(bool, inPlace);
        const QString path = file("stale.wvh");
        QFile::remove(path);
        writeFileBytes(path, numberedRecords("orig", 1000));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--delete-first-records"), path,
                     QString::number(int(HistoryFile::RewriteStep::Written))});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(HistoryFile::journalPath(path)));

        // 1200 records under a new tag, unlike the 1000 the journal was made for.
        const QByteArray fresh = numberedRecords("new", 1200);
        if (inPlace) {
            writeFileBytes(path, fresh);
        } else {
            writeFileBytes(path + QStringLiteral(".next"), fresh);
            // rename puts a different file at the path, while the other row writes over the
            // existing one. Both must be recognised as not the journal's file.
            QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".next")).constData(),
                             QFile::encodeName(path).constData()) == 0);
        }
        // The read must drop the journal without applying it, so the fresh bytes stay exactly as
        // written.
        QVERIFY(HistoryFile::read(path).result.ok());
        QCOMPARE(fileBytes(path), fresh);
        QVERIFY(!QFileInfo::exists(HistoryFile::journalPath(path)));
    }

    // More records than a 16-bit count can hold: nothing is cut by a deletion.
    void historyBeyond32767RecordsIsKeptWhole() {
        QByteArray before;
        for (int i = 0; i < 40000; ++i)
            before += "record " + QByteArray::number(i) + "\r\n";
        writeFileBytes(file("jl.wvh"), before);
        const HistoryFile::SnapshotPtr shown = HistoryFile::read(file("jl.wvh")).snapshot;
        // 40000 rows are more than 32767, the largest signed 16-bit value.
        QCOMPARE(shown->size(), 40000);
        const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(file("jl.wvh"), shown, 39999);
        QVERIFY(rewrite.result.ok());
        QCOMPARE(rewrite.snapshot->size(), 39999);
        // The last record, "record 39999" plus CR LF, is 6 + 1 + 5 + 2 = 14 bytes, and it is the
        // only part that disappears.
        QCOMPARE(fileBytes(file("jl.wvh")), before.left(before.size() - 14));
    }
};

int main(int argc, char** argv) {
    // Child mode is chosen before any QCoreApplication exists. argv[3] is the step to die at,
    // where -1 means none.
    if (argc == 4 && qstrcmp(argv[1], "--delete-first-records") == 0)
        return deleteFirstRecordsForever(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    QCoreApplication app(argc, argv);
    TestKeywordFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_keywordfiles.moc"
