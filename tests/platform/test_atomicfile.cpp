#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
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
