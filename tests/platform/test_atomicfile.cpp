/*
 * Tests writeFileAtomically and the streamed AtomicFileWriter. Content is replaced whole, the
 * target keeps its old bytes when a write fails or is never committed, and only the target is left
 * in its folder. FileSizeLimit from the test support makes writes fail partway, as a full disk
 * would. Temporaries are named with a dot, the target's name, a dot and six letters or digits. A
 * write clears leftovers of that form, but keeps ones locked by another process, links and
 * folders.
 */
#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QtTest>
#include <optional>

class TestAtomicFile : public QObject {
    Q_OBJECT

private slots:
    void createsAndReplacesWholeContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mv"));
        // The first content is longer than the second, which shows the second write leaves no tail
        // of the old bytes behind.
        QVERIFY(platform::writeFileAtomically(path, "first line that is long\r\n"));
        const platform::Result<> second = platform::writeFileAtomically(path, "2\r\n");
        QVERIFY2(second.ok(), qPrintable(second.message()));
        QCOMPARE(fileBytes(path), QByteArray("2\r\n"));
        // The folder holds only the target, so no temporary was left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.mv")});
    }

    void failedWriteKeepsOldContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mv"));
        QVERIFY(platform::writeFileAtomically(path, "old\r\n"));
        std::optional<platform::Result<>> written;
        {
            // The size limit lasts only for this block. The result is kept in an optional so that
            // it outlives the block.
            FileSizeLimit full(8);
            written = platform::writeFileAtomically(path, QByteArray(4096, 'x'));
        }
        QVERIFY(!written->ok());
        QVERIFY(!written->message().isEmpty());
        QCOMPARE(fileBytes(path), QByteArray("old\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.mv")});
    }

    // Temporaries a killed writer left are cleared by the next write of the same target;
    // one a live writer holds, and anything not of that naming, stays.
    void staleTemporariesAreCleared() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mv"));
        const QStringList stale{".a.mv.Ab3xYz", ".a.mv.000000", ".a.mv.zzzzzz"};
        for (const QString& name : stale)
            writeFileBytes(dir.filePath(name), "left by a killed writer");
        // Each of these breaks the pattern in one way: a seven-character suffix, a '-' in the
        // suffix, another target's name, or no leading dot.
        const QStringList others{".a.mv.Ab3xYz7", ".a.mv.Ab3-Yz", ".b.mv.Ab3xYz", "a.mv.Ab3xYz"};
        for (const QString& name : others)
            writeFileBytes(dir.filePath(name), "not ours");
        writeFileBytes(dir.filePath("outside.txt"), "linked");
        // This link has a temporary's name. It must stay, and the file it points to must keep its
        // bytes, so clearing never writes through a link.
        QVERIFY(QFile::link(dir.filePath("outside.txt"), dir.filePath(".a.mv.LinkXy")));
        QVERIFY(QDir(dir.path()).mkdir(".a.mv.Folder"));
        // A writer in another process holding its temporary.
        writeFileBytes(dir.filePath(".a.mv.InUse1"), "being written");
        QProcess holder;
        // flock holds a lock on the temporary while its shell runs. Waiting for the "locked" line
        // makes sure the lock is taken before the write starts.
        holder.start("flock", {dir.filePath(".a.mv.InUse1"), "sh", "-c", "echo locked; sleep 30"});
        QVERIFY(holder.waitForReadyRead(10000));

        QVERIFY(platform::writeFileAtomically(path, "new\r\n"));

        QCOMPARE(fileBytes(path), QByteArray("new\r\n"));
        // Expected entries: every non-matching name, plus the folder, the locked file and the link
        // with temporary names, the new target and the link's file.
        QStringList expected = others;
        expected << ".a.mv.Folder"
                 << ".a.mv.InUse1"
                 << ".a.mv.LinkXy"
                 << "a.mv"
                 << "outside.txt";
        expected.sort();
        // Hidden is needed so that the dot-named entries are listed at all.
        QStringList left =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        left.sort();
        QCOMPARE(left, expected);
        QCOMPARE(fileBytes(dir.filePath("outside.txt")), QByteArray("linked"));
        // The holder is killed and waited for, so its 30-second sleep does not outlive the test.
        holder.kill();
        holder.waitForFinished();
    }

    void unwritablePlacesFail_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << QStringLiteral("nofolder/a.mv");
        QTest::newRow("parent is a file") << QStringLiteral("plain/a.mv");
        QTest::newRow("target is a folder") << QStringLiteral("folder");
        QTest::newRow("no name") << QString();
    }
    void unwritablePlacesFail() {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        // "plain" is made a file, so that "plain/a.mv" has a file where its parent folder should
        // be.
        QVERIFY(platform::writeFileAtomically(dir.filePath(QStringLiteral("plain")), "x"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
        const platform::Result<> written = platform::writeFileAtomically(path, "data");
        QVERIFY(!written.ok());
        QVERIFY(!written.message().isEmpty());
        // The failed write at "folder" must leave the folder in place.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    }

    // Pieces smaller and larger than the writer's buffer; the target changes only at the
    // commit, and a link standing at the target is replaced, not written through.
    void streamedWriteReplacesTheTargetAtCommit() {
        QTemporaryDir dir, elsewhere;
        const QString linked = elsewhere.filePath(QStringLiteral("linked"));
        writeFileBytes(linked, "keep me");
        const QString path = dir.filePath(QStringLiteral("a.bin"));
        QVERIFY(QFile::link(linked, path));

        QByteArray expected;
        platform::AtomicFileWriter writer(path);
        QVERIFY(writer.open());
        // The pieces are both smaller and larger than the writer's buffer, and one is empty. Each
        // piece's letter depends on how many bytes came before it, so bytes written out of place
        // change the result.
        for (const int size : {512, 1, 3 * 1024 * 1024, 512, 700000, 0, 488}) {
            const QByteArray piece(size, char('a' + expected.size() % 26));
            const platform::Result<> written = writer.write(piece.constData(), piece.size());
            QVERIFY2(written.ok(), qPrintable(written.message()));
            expected += piece;
        }
        // Before the commit the target still shows the old content, read through the link.
        QCOMPARE(fileBytes(path), QByteArray("keep me"));
        const platform::Result<> committed = writer.commit();
        QVERIFY2(committed.ok(), qPrintable(committed.message()));
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(fileBytes(path) == expected);
        // The linked file keeps its bytes, because the commit replaced the link itself.
        QCOMPARE(fileBytes(linked), QByteArray("keep me"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.bin")});
    }

    // However a streamed write ends short of its commit, the target keeps its content and
    // no temporary stays behind.
    void unfinishedStreamedWriteLeavesNothing_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("commits");
        QTest::newRow("abandoned") << 4096 << false;
        QTest::newRow("disk full at the commit") << 4096 << true;
        QTest::newRow("disk full while writing") << 3 * 1024 * 1024 << true;
    }
    void unfinishedStreamedWriteLeavesNothing() {
        QFETCH(int, size);
        QFETCH(bool, commits);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.bin"));
        writeFileBytes(path, "old");
        {
            // With a 1000-byte limit, as the row names say, 4096 bytes fail at the commit while 3
            // MiB fail during the writes. The loop stops at the first failed write.
            FileSizeLimit full(1000);
            platform::AtomicFileWriter writer(path);
            QVERIFY(writer.open());
            const QByteArray piece(512, 'x');
            bool failed = false;
            for (int done = 0; done < size && !failed; done += piece.size())
                failed = !writer.write(piece.constData(), piece.size()).ok();
            // A writer that does not commit is only destroyed at the end of the block. The checks
            // after the block see what that destruction left.
            if (commits) {
                const platform::Result<> committed = writer.commit();
                QVERIFY(!committed.ok());
                QVERIFY(!committed.message().isEmpty());
            }
        }
        // In every row the old target bytes remain, and the destroyed writer's temporary is gone.
        QCOMPARE(fileBytes(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("a.bin")});
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomicfile.moc"
