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
        QVERIFY(platform::writeFileAtomically(path, "first line that is long\r\n"));
        const platform::Result second = platform::writeFileAtomically(path, "2\r\n");
        QVERIFY2(second.ok(), qPrintable(second.message()));
        QCOMPARE(fileBytes(path), QByteArray("2\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.mv")});
    }

    void failedWriteKeepsOldContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mv"));
        QVERIFY(platform::writeFileAtomically(path, "old\r\n"));
        std::optional<platform::Result> written;
        {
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
        const QStringList others{".a.mv.Ab3xYz7", ".a.mv.Ab3-Yz", ".b.mv.Ab3xYz", "a.mv.Ab3xYz"};
        for (const QString& name : others)
            writeFileBytes(dir.filePath(name), "not ours");
        writeFileBytes(dir.filePath("outside.txt"), "linked");
        QVERIFY(QFile::link(dir.filePath("outside.txt"), dir.filePath(".a.mv.LinkXy")));
        QVERIFY(QDir(dir.path()).mkdir(".a.mv.Folder"));
        // A writer in another process holding its temporary.
        writeFileBytes(dir.filePath(".a.mv.InUse1"), "being written");
        QProcess holder;
        holder.start("flock", {dir.filePath(".a.mv.InUse1"), "sh", "-c", "echo locked; sleep 30"});
        QVERIFY(holder.waitForReadyRead(10000));

        QVERIFY(platform::writeFileAtomically(path, "new\r\n"));

        QCOMPARE(fileBytes(path), QByteArray("new\r\n"));
        QStringList expected = others;
        expected << ".a.mv.Folder"
                 << ".a.mv.InUse1"
                 << ".a.mv.LinkXy"
                 << "a.mv"
                 << "outside.txt";
        expected.sort();
        QStringList left =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        left.sort();
        QCOMPARE(left, expected);
        QCOMPARE(fileBytes(dir.filePath("outside.txt")), QByteArray("linked"));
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
        QVERIFY(platform::writeFileAtomically(dir.filePath(QStringLiteral("plain")), "x"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
        const platform::Result written = platform::writeFileAtomically(path, "data");
        QVERIFY(!written.ok());
        QVERIFY(!written.message().isEmpty());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomicfile.moc"
