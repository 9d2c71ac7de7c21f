#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAtomicFile : public QObject {
    Q_OBJECT

private slots:
    void createsAndReplacesWholeContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mv"));
        QString error;
        QVERIFY(platform::writeFileAtomically(path, "first line that is long\r\n", &error));
        QVERIFY2(platform::writeFileAtomically(path, "2\r\n", &error), qPrintable(error));
        QCOMPARE(fileBytes(path), QByteArray("2\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.mv")});
    }

    void failedWriteKeepsOldContent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.mv"));
        QVERIFY(platform::writeFileAtomically(path, "old\r\n"));
        bool ok = true;
        QString error;
        {
            FileSizeLimit full(8);
            ok = platform::writeFileAtomically(path, QByteArray(4096, 'x'), &error);
        }
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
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
        QString error;
        const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
        QVERIFY(!platform::writeFileAtomically(path, "data", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomicfile.moc"
