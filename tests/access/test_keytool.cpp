/*
 * Runs the built orvalin-keytool as a child process and checks what its init and check commands
 * write to disk and answer. Each test builds its command line through args, which points the tool
 * at folders inside one temporary directory shared by every test function, so an application
 * folder name and a drive folder name pick the key files and the pair file used. runKeytool
 * returns the exit code and the joined output. The tests expect 0 for success, 1 for a wrong
 * password and 2 for refusals and errors. Some tests wrap the tool in strace or unshare to kill it
 * midway or to make a folder read-only.
 */
#include "platform/AnsiText.h"
#include "support/PlantedFifo.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one tool run. exitCode stays -1 when the tool timed out or did not exit normally, and
// -1 never equals the 0, 1 or 2 the tests expect.
struct Run {
    int exitCode = -1;
    QString output;
};

// The path comes from ORVALIN_BINARY_DIR and falls back to the working directory, so the tests
// also run from the build tree without that variable set.
QString keytool() {
    return qEnvironmentVariable("ORVALIN_BINARY_DIR", QStringLiteral(".")) +
           QStringLiteral("/bin/orvalin-keytool");
}

// Starts the tool, waits up to 30 seconds and returns standard output followed by standard error
// as one string, so a message is found whichever stream carried it. The two streams are joined one
// after the other, not interleaved in time.
Run runKeytool(const QStringList& arguments) {
    QProcess process;
    process.start(keytool(), arguments);
    // Closing the channel means a tool left waiting for a password sees end of input instead of
    // blocking until the timeout.
    process.closeWriteChannel(); // without --password the tool reads one from standard input
    // A timeout or a crash returns the default Run, so its -1 exit code fails the caller's
    // comparison.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

} // namespace

// m_dir lives as long as the test object, so folders and key files made by one test function stay
// in place for later ones. Tests that must not disturb each other use their own application and
// drive folder names.
class TestKeytool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Builds a full command line. app and drive are folder names under m_dir, so args("check",
    // "x") gives check --app-dir <tmp>/app --drive-root <tmp>/usb --password x, seven items in
    // all.
    QStringList args(const QString& command, const QString& password,
                     const QString& app = QStringLiteral("app"),
                     const QString& drive = QStringLiteral("usb")) const {
        return {command,
                QStringLiteral("--app-dir"),
                m_dir.filePath(app),
                QStringLiteral("--drive-root"),
                m_dir.filePath(drive),
                QStringLiteral("--password"),
                password};
    }

private slots:
    void initTestCase() {
        // Fails at once with a clear message when the tool was not built, instead of every later
        // test failing on exit code -1. The usb folder is made here because the tool refuses a
        // drive root that does not exist, as the "no drive folder" row shows.
        QVERIFY2(QFileInfo(keytool()).isExecutable(), qPrintable(keytool() + " is not built"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("usb")));
    }

    // The password mixes Chinese characters, a space, letters and a digit: eight UTF-16 units in
    // all, so eight offsets are expected.
    void initThenCheck() {
        const QString password = QString::fromUtf8("家长密码 Ab1");
        const Run init = runKeytool(args(QStringLiteral("init"), password));
        QVERIFY2(init.exitCode == 0, qPrintable(init.output));

        // The pair file must hold exactly two decimal numbers a and b, joined by the separator UGA
        // and ended by CRLF. The anchors reject any extra text.
        const QByteArray pair =
            fileBytes(m_dir.filePath(QStringLiteral("usb/mavo/encrypt/chat.mv")));
        const QRegularExpressionMatch p =
            QRegularExpression(QStringLiteral("^(\\d+)UGA(\\d+)\r\n$"))
                .match(QString::fromLatin1(pair));
        QVERIFY2(p.hasMatch(), pair.constData());
        const int a = p.captured(1).toInt(), b = p.captured(2).toInt();

        // Every stored number is the GBK code of the character plus the offset drawn for it.
        const QByteArray offsets =
            fileBytes(m_dir.filePath(QStringLiteral("app/mavo/encrypt/rndform.mv")));
        // The offsets file holds one number per password character, each followed by UUA, with
        // CRLF at the end. Chopping the last five bytes removes the final UUA and the CRLF, so
        // split yields exactly one entry per character.
        QVERIFY(offsets.endsWith("UUA\r\n"));
        const QStringList numbers =
            QString::fromLatin1(offsets.chopped(5)).split(QStringLiteral("UUA"));
        QCOMPARE(numbers.size(), password.size());
        QString expectedKey;
        for (int i = 0; i < password.size(); ++i) {
            // Each stored number must equal x*a + b for a whole x, and multiplying back checks
            // there was no remainder. With a = 3 and b = 5, a stored 26 gives x = 7 and 7*3+5 = 26
            // passes. A stored 27 also gives x = 7 but fails, because 26 is not 27.
            const int x = (numbers[i].toInt() - b) / a;
            QCOMPARE(x * a + b, numbers[i].toInt());
            // The key is the decimal values of x plus the character code, written one after
            // another with no separator. For example, x = 7 and a code of 100 add "107".
            expectedKey += QString::number(x + platform::charCode(password[i]));
        }
        // The key file must hold exactly those digits followed by CRLF.
        QCOMPARE(fileBytes(m_dir.filePath(QStringLiteral("app/mavo/encrypt/userkey.mv"))),
                 expectedKey.toLatin1() + "\r\n");

        // The right password checks with exit 0. A password differing only in its last character,
        // or an unrelated short one, is a plain mismatch with exit 1 rather than an error.
        QCOMPARE(runKeytool(args(QStringLiteral("check"), password)).exitCode, 0);
        QCOMPARE(
            runKeytool(args(QStringLiteral("check"), QString::fromUtf8("家长密码 Ab2"))).exitCode,
            1);
        QCOMPARE(runKeytool(args(QStringLiteral("check"), QStringLiteral("short"))).exitCode, 1);
    }

    // init on a folder the program would not take for its key drive still writes the keys,
    // but warns and prints the [drives] line that makes the folder the key drive; with that
    // line in the application folder's settings, no warning. --help tells how a stick is
    // found and how to use a folder instead.
    void initWarnsWhenTheFolderIsNoKeyDrive() {
        const QString drive = m_dir.filePath(QStringLiteral("usb"));
        const Run plain = runKeytool(
            args(QStringLiteral("init"), QStringLiteral("pw"), QStringLiteral("warned")));
        QVERIFY2(plain.exitCode == 0, qPrintable(plain.output));
        // Both the warning and the suggested section are matched exactly, with the full drive path
        // and the removable tag after Z=.
        QVERIFY2(plain.output.contains(QStringLiteral("warning: ") + drive),
                 qPrintable(plain.output));
        QVERIFY2(plain.output.contains(QStringLiteral("[drives]\nZ=") + drive + ",removable\n"),
                 qPrintable(plain.output));

        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("mapped")));
        // A settings file in the mapped application folder carrying that same line, CRLF-ended,
        // makes the folder count as the key drive. The second init must therefore print no warning
        // at all.
        writeFileBytes(m_dir.filePath(QStringLiteral("mapped/orvalin.ini")),
                       "[drives]\r\nZ=" + drive.toUtf8() + ",removable\r\n");
        const Run mapped = runKeytool(
            args(QStringLiteral("init"), QStringLiteral("pw"), QStringLiteral("mapped")));
        QVERIFY2(mapped.exitCode == 0, qPrintable(mapped.output));
        QVERIFY2(!mapped.output.contains(QStringLiteral("warning")), qPrintable(mapped.output));

        // --help alone needs no folders or password and exits 0. Each listed phrase must appear
        // somewhere in its text.
        const Run help = runKeytool({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        for (const char* told : {"/media/<user>/<label>", "/run/media/<user>/<label>",
                                 "every login", "[drives]", "Z=/path/to/folder,removable"})
            QVERIFY2(help.output.contains(QLatin1String(told)), told);
    }

    // A pipe planted as the key file is refused at once instead of hanging the check.
    void pipeAsKeyFileIsRefused() {
        // init runs first so the pair file and the offsets are in place. Only the key file is then
        // swapped for a named pipe.
        QCOMPARE(
            runKeytool(args(QStringLiteral("init"), QStringLiteral("pw"), QStringLiteral("piped")))
                .exitCode,
            0);
        const QString keyFile = m_dir.filePath(QStringLiteral("piped/mavo/encrypt/userkey.mv"));
        QVERIFY(QFile::remove(keyFile));
        PlantedFifo pipe(keyFile);
        QVERIFY(pipe.created());
        const Run run = runKeytool(
            args(QStringLiteral("check"), QStringLiteral("pw"), QStringLiteral("piped")));
        // The check must not have been left waiting on the pipe. It ends with exit 2 and calls the
        // key files damaged, as the "no key files" row also expects.
        QVERIFY(!pipe.blockedReader());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.output.contains("damaged"), qPrintable(run.output));
    }

    // A change killed at any moment leaves files that the old or the new password opens
    // (the check, like the login, first settles what the killed change left), and the
    // temporaries the kills left are gone after the next change. strace kills the tool at
    // the Nth call of one system call, for every N until the change runs to its end.
    void killedChangeOpensOldOrNew_data() {
        // One row per system call that strace interrupts.
        QTest::addColumn<QString>("call");
        for (const char* call : {"rename", "write", "fsync", "unlink", "openat"})
            QTest::newRow(call) << QString::fromLatin1(call);
    }
    void killedChangeOpensOldOrNew() {
        QFETCH(QString, call);
        // Without strace the test is skipped rather than failed.
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is not installed");
        // Each row uses its own application and drive folders, so kills in one row leave nothing
        // behind for another row.
        const QString app = QStringLiteral("kill-") + call, drive = app + QStringLiteral("-usb");
        QVERIFY(QDir(m_dir.path()).mkpath(drive));
        const QString oldPassword = QStringLiteral("old password");
        const QString newPassword = QString::fromUtf8("新的密码 longer");
        QCOMPARE(runKeytool(args(QStringLiteral("init"), oldPassword, app, drive)).exitCode, 0);
        const QString appKeys = m_dir.filePath(app + QStringLiteral("/mavo/encrypt"));
        const QString driveKeys = m_dir.filePath(drive + QStringLiteral("/mavo/encrypt"));
        // The three files compared across kills. Their contents after the old-password init are
        // kept so they can be restored before every attempt.
        const QStringList files{driveKeys + "/chat.mv", appKeys + "/userkey.mv",
                                appKeys + "/rndform.mv"};
        QList<QByteArray> oldSet;
        for (const QString& file : files)
            oldSet << fileBytes(file);

        int kills = 0, newOpens = 0;
        // n is which call of the traced system call gets the kill, starting at the first. The loop
        // stops as soon as a run finishes without reaching its Nth call.
        for (int n = 1; n < 300; ++n) {
            // Each attempt starts from the old-password files and with no change.mv, so every kill
            // interrupts the same change from the same state.
            for (int i = 0; i < files.size(); ++i)
                writeFileBytes(files[i], oldSet[i]);
            QFile::remove(appKeys + "/change.mv");
            QProcess change;
            // LeakSanitizer cannot run under a tracer; in a sanitizer build it would fail the
            // tool at its exit.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("ASAN_OPTIONS",
                               environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
            change.setProcessEnvironment(environment);
            // -f follows child processes, and -qq with -o /dev/null keeps strace's own output
            // away. The inject rule sends SIGKILL at the Nth call of the chosen system call. The
            // traced tool runs init with the new password on the same folders.
            change.start(
                strace,
                QStringList{"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                            QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(call).arg(n),
                            keytool()} +
                    args(QStringLiteral("init"), newPassword, app, drive));
            QVERIFY(change.waitForFinished(30000));
            // The test takes an abnormal end of strace as the sign of a kill, so a normal exit
            // means the run went through untouched.
            if (change.exitStatus() == QProcess::NormalExit) {
                QCOMPARE(change.exitCode(), 0); // the Nth call never came: the change is done
                break;
            }
            ++kills;
            // Both passwords are tried after every kill. At least one must open, and either may,
            // depending on how far the change got.
            const int oldCheck =
                runKeytool(args(QStringLiteral("check"), oldPassword, app, drive)).exitCode;
            const int newCheck =
                runKeytool(args(QStringLiteral("check"), newPassword, app, drive)).exitCode;
            QVERIFY2(oldCheck == 0 || newCheck == 0,
                     qPrintable(QStringLiteral("killed at %1 #%2: old %3, new %4")
                                    .arg(call)
                                    .arg(n)
                                    .arg(oldCheck)
                                    .arg(newCheck)));
            // Counts the kills after which the new password already opened. The count is used only
            // for the info line.
            newOpens += newCheck == 0;
        }
        // At least one kill proves that the chosen system call is made during a change at all.
        QVERIFY(kills > 0);
        qInfo("%s: %d kills, the new password opened after %d of them", qPrintable(call), kills,
              newOpens);

        // One more full change must clear every temporary file the kills left behind. The listing,
        // hidden files included, may hold only the two key files in the application folder and the
        // pair file on the drive.
        QCOMPARE(runKeytool(args(QStringLiteral("init"), newPassword, app, drive)).exitCode, 0);
        QCOMPARE(runKeytool(args(QStringLiteral("check"), newPassword, app, drive)).exitCode, 0);
        const auto left = [](const QString& folder) {
            return QDir(folder).entryList(QDir::Files | QDir::Hidden);
        };
        QCOMPARE(left(appKeys), (QStringList{"rndform.mv", "userkey.mv"}));
        QCOMPARE(left(driveKeys), QStringList{"chat.mv"});
    }

    // A change on a read-only folder (the key files' or the drive's) changes nothing, says
    // that the old password still opens, and it does. The folder is made read-only by a
    // bind mount in a mount namespace of the tool's own.
    void readOnlyFolderKeepsTheOldPassword_data() {
        // Each row names the folder to make read-only and the text the tool must print about it.
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QString>("message");
        QTest::newRow("key files") << "ro-app/mavo/encrypt"
                                   << "the old password still opens";
        QTest::newRow("key drive") << "ro-usb/mavo/encrypt"
                                   << "cannot write the pair file";
    }
    void readOnlyFolderKeepsTheOldPassword() {
        QFETCH(QString, readOnly);
        QFETCH(QString, message);
        // Both rows share ro-app and ro-usb, and each row first runs init with "old", so each
        // starts from a fresh old-password set.
        const QString app = QStringLiteral("ro-app"), drive = QStringLiteral("ro-usb");
        QVERIFY(QDir(m_dir.path()).mkpath(drive));
        QCOMPARE(
            runKeytool(args(QStringLiteral("init"), QStringLiteral("old"), app, drive)).exitCode,
            0);
        QStringList before;
        // Snapshot of the three key files, compared byte for byte after the refused change.
        for (const QString& file : {"ro-usb/mavo/encrypt/chat.mv", "ro-app/mavo/encrypt/userkey.mv",
                                    "ro-app/mavo/encrypt/rndform.mv"})
            before << QString::fromLatin1(fileBytes(m_dir.filePath(file)));

        const QString folder = m_dir.filePath(readOnly);
        QProcess change;
        // unshare -m runs the shell in a new mount namespace, so the read-only mount is seen only
        // by that shell and the tool it execs. $1 is the folder: it is bind-mounted onto itself
        // and remounted read-only, and exit 99 marks a failed mount. shift then leaves the tool
        // and its arguments in $@ for exec.
        change.start(QStringLiteral("unshare"),
                     QStringList{"-m", "sh", "-c",
                                 "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" "
                                 "|| exit 99; shift; exec \"$@\"",
                                 "sh", folder, keytool()} +
                         args(QStringLiteral("init"), QStringLiteral("new"), app, drive));
        QVERIFY(change.waitForFinished(30000));
        // Exit 99 comes only from the mount step, so the test is skipped where such mounts are not
        // allowed.
        if (change.exitCode() == 99)
            QSKIP("no read-only bind mount here");
        // readAll reads standard output, the default channel, and standard error is appended after
        // it.
        const QString output = QString::fromUtf8(change.readAll() + change.readAllStandardError());
        // A refused change exits 2 with the row's message. Every key file must be unchanged, and
        // "old" must still open.
        QCOMPARE(change.exitCode(), 2);
        QVERIFY2(output.contains(message), qPrintable(output));

        QStringList after;
        for (const QString& file : {"ro-usb/mavo/encrypt/chat.mv", "ro-app/mavo/encrypt/userkey.mv",
                                    "ro-app/mavo/encrypt/rndform.mv"})
            after << QString::fromLatin1(fileBytes(m_dir.filePath(file)));
        QCOMPARE(after, before);
        QCOMPARE(
            runKeytool(args(QStringLiteral("check"), QStringLiteral("old"), app, drive)).exitCode,
            0);
    }

    // Three inits with the same password into app2 and the default drive. The set keeps only
    // distinct values, so reaching a size of three means the pair file plus the offsets came out
    // different every time.
    void eachInitDrawsAnew() {
        QSet<QByteArray> seen;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(runKeytool(args(QStringLiteral("init"), QStringLiteral("same password"),
                                     QStringLiteral("app2")))
                         .exitCode,
                     0);
            seen << fileBytes(m_dir.filePath(QStringLiteral("usb/mavo/encrypt/chat.mv"))) +
                        fileBytes(m_dir.filePath(QStringLiteral("app2/mavo/encrypt/rndform.mv")));
        }
        QCOMPARE(seen.size(), 3);
    }

    void errorsExitWithTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << "init or check";
        QTest::newRow("unknown command") << QStringList{"frob"} << "init or check";
        // mid(0, 5) keeps the command and both folder options but drops --password and its value,
        // leaving a check with no password.
        QTest::newRow("no password") << args("check", "x").mid(0, 5) << "--password";
        QTest::newRow("unknown option") << (args("check", "x") << "--bogus") << "bogus";
        // nodrive and noapp are never created, so the tool meets a missing folder.
        QTest::newRow("no drive folder")
            << args("check", "x", "app", "nodrive") << "no drive folder";
        QTest::newRow("no application folder")
            << args("check", "x", "noapp") << "no application folder";
        // An empty drive name points --drive-root at the temporary folder itself, which holds no
        // pair file.
        QTest::newRow("no pair file") << args("check", "x", "app", "") << "no pair file";
        // emptyapp exists but holds no key files, which the tool reports as damaged rather than
        // missing.
        QTest::newRow("no key files") << args("check", "x", "emptyapp") << "damaged";
        QTest::newRow("empty password")
            << args("init", "", "emptyinit") << "the password must not be empty";
    }
    void errorsExitWithTwo() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Made for every row, so a row run alone still finds the folders it expects to exist.
        QDir(m_dir.path()).mkpath(QStringLiteral("emptyapp"));
        QDir(m_dir.path()).mkpath(QStringLiteral("app"));
        const Run run = runKeytool(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
        // A refused init leaves no key files behind.
        QVERIFY(
            !QFile::exists(m_dir.filePath(QStringLiteral("emptyinit/mavo/encrypt/userkey.mv"))));
    }
};

QTEST_GUILESS_MAIN(TestKeytool)
#include "test_keytool.moc"
