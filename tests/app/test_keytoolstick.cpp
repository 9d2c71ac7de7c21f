#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// orvalin-keytool check on a stick whose file system keeps no hidden or system flags (a ramfs
// mount stands in for exFAT and FUSE: neither offers them): the check works and says that a
// hidden pair file would count as present there; on a stick that keeps them it says nothing.
class TestKeytoolStick : public QObject {
    Q_OBJECT

    static QString keytool() {
        return qEnvironmentVariable("ORVALIN_BINARY_DIR", QStringLiteral(".")) +
               QStringLiteral("/bin/orvalin-keytool");
    }

private slots:
    void checkTellsWhenAttributesCannotBeRead_data() {
        QTest::addColumn<bool>("withoutFlags");
        QTest::newRow("stick without flags") << true;
        QTest::newRow("stick with flags") << false;
    }
    void checkTellsWhenAttributesCannotBeRead() {
        QFETCH(bool, withoutFlags);
        QVERIFY2(QFileInfo(keytool()).isExecutable(), qPrintable(keytool() + " is not built"));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("usb")));
        const QString stick = dir.filePath(QStringLiteral("usb"));
        const QString app = dir.filePath(QStringLiteral("app"));
        // In a mount namespace of its own, so the mount ends with the shell.
        const QString script = QStringLiteral(
            "set -e; if [ \"$4\" = 1 ]; then mount -t ramfs ramfs \"$1\" || exit 77; fi; "
            "\"$2\" init --app-dir \"$3\" --drive-root \"$1\" --password pw1 >/dev/null; "
            "\"$2\" check --app-dir \"$3\" --drive-root \"$1\" --password pw1");
        QProcess shell;
        shell.start(QStringLiteral("unshare"),
                    {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                     QStringLiteral("sh"), stick, keytool(), app,
                     withoutFlags ? QStringLiteral("1") : QStringLiteral("0")});
        QVERIFY(shell.waitForFinished(30000));
        const QByteArray err = shell.readAllStandardError();
        if (shell.exitCode() == 77 || err.contains("unshare:"))
            QSKIP("no mount namespace for a ramfs stick here");
        QCOMPARE(shell.exitCode(), 0);
        QVERIFY(shell.readAllStandardOutput().contains("password accepted"));
        QCOMPARE(err.contains("cannot be read"), withoutFlags);
        if (withoutFlags)
            QVERIFY2(err.contains("hidden or system pair file counts as present"), err);
    }
};

QTEST_GUILESS_MAIN(TestKeytoolStick)
#include "test_keytoolstick.moc"
