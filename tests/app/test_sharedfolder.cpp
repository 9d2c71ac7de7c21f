/*
 * Runs the key tool's init command against a temporary application folder given a chosen mode,
 * then checks that each folder and key file it creates is group writable exactly when that folder
 * is setgid and group writable. The tool is found through keytool(), and each path is examined
 * with groupWritable(). initTestCase sets umask 022 before any row runs, so group write on a
 * created file cannot come from a permissive umask in the runner.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The installed application folder belongs to the administrators' group (setgid, group
// writable): key files the tool creates there must stay writable for every administrator,
// or the password could only be changed by the one who set it first.
class TestSharedFolder : public QObject {
    Q_OBJECT

    static QString keytool() {
        // The binary root comes from ORVALIN_BINARY_DIR and falls back to the current directory
        // when the variable is unset.
        return qEnvironmentVariable("ORVALIN_BINARY_DIR", QStringLiteral(".")) +
               QStringLiteral("/bin/orvalin-keytool");
    }

    static bool groupWritable(const QString& path) {
        // A failed stat yields false instead of reading the zeroed mode, so an unreadable path
        // never counts as group writable.
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & S_IWGRP);
    }

private slots:
    // 022 strips group write from anything created with default permissions, so group write seen
    // later must have been set by the tool.
    void initTestCase() { ::umask(022); }

    // Only 02775, which is setgid plus group write, expects shared files; 0775 shows that group
    // write alone is not enough.
    void createdFilesFollowTheFolder_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("shared");
        QTest::newRow("group folder") << 02775 << true;
        QTest::newRow("private folder") << 0755 << false;
        QTest::newRow("group-writable without setgid") << 0775 << false;
    }
    void createdFilesFollowTheFolder() {
        QFETCH(int, folderMode);
        QFETCH(bool, shared);
        // The temporary tree is removed when dir leaves scope at the end of each row.
        QTemporaryDir dir;
        const QString app = dir.filePath(QStringLiteral("app"));
        const QString usb = dir.filePath(QStringLiteral("usb"));
        QVERIFY(QDir().mkpath(app) && QDir().mkpath(usb));
        // mkpath honours the umask, so the folder's mode is forced afterwards; its return value
        // must be 0.
        QCOMPARE(::chmod(QFile::encodeName(app).constData(), mode_t(folderMode)), 0);

        QProcess tool;
        // Merging stdout and stderr lets the failure message below carry everything the tool
        // printed.
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(keytool(), {QStringLiteral("init"), QStringLiteral("--app-dir"), app,
                               QStringLiteral("--drive-root"), usb, QStringLiteral("--password"),
                               QStringLiteral("pw1")});
        // A tool that hangs fails the row after 30 seconds instead of blocking the run.
        QVERIFY(tool.waitForFinished(30000));
        QVERIFY2(tool.exitCode() == 0, tool.readAll().constData());

        // Each path is checked for existence first, so a missing file cannot pass a non-shared row
        // merely because stat failed.
        for (const char* created :
             {"mavo", "mavo/encrypt", "mavo/encrypt/userkey.mv", "mavo/encrypt/rndform.mv"}) {
            const QString path = app + QLatin1Char('/') + QLatin1String(created);
            QVERIFY2(QFileInfo::exists(path), created);
            QVERIFY2(groupWritable(path) == shared, created);
        }
    }
};

QTEST_GUILESS_MAIN(TestSharedFolder)
#include "test_sharedfolder.moc"
