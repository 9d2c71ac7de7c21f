/*
 * Starts the built orvalin binary as a real child process whose environment has every display
 * variable removed, then checks its exit status, exit code and the text on both output streams.
 * runProgram gathers these into a Run, and displaylessEnvironment builds the stripped environment
 * that each case adds variables back to. unusedDisplay finds an X display number that has neither
 * a socket nor a lock file. The cases cover --version and --help, refusing to start without a
 * reachable display, the first-run message in each language, rejecting an unknown --lang value,
 * and accepting a real Xvfb server.
 */
#include "shell/Version.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The program as a user starts it from a terminal: a real child process, with the
// environment of a machine that may have no display at all.
namespace {

// Outcome of one child process. The defaults (not finished normally, exit code -1, empty output)
// are exactly what runProgram returns when the child timed out.
struct Run {
    bool finishedNormally = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// The binary under ORVALIN_BINARY_DIR, or under the current directory when that variable is unset.
// The same path is the program name the child receives, which is why the help text must begin with
// "Usage: " followed by this exact string.
QString program() {
    return qEnvironmentVariable("ORVALIN_BINARY_DIR", QStringLiteral(".")) +
           QStringLiteral("/bin/orvalin");
}

// The test's environment without any way to a display; `extra` adds variables back.
QProcessEnvironment displaylessEnvironment(const QStringList& extra = {}) {
    // Starting from the test's own environment keeps everything else, such as PATH and HOME, for
    // the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed as well, so the child uses its default platform unless a case
    // sets one again.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(QLatin1String(name));
    // Each entry is "NAME=value". The name is the text before the first '=' and the value is
    // everything after it, so "A=b=c" sets A to "b=c". These are applied after the removals, so an
    // entry can restore DISPLAY.
    for (const QString& assignment : extra)
        env.insert(assignment.section(QLatin1Char('='), 0, 0),
                   assignment.section(QLatin1Char('='), 1));
    return env;
}

// Runs synchronously. Cases that render a screenshot raise the 30 second default to 60 seconds.
Run runProgram(const QStringList& arguments, const QProcessEnvironment& env,
               int timeoutMs = 30000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program(), arguments);
    Run run;
    // On timeout the child is killed and reaped, and the default Run is returned, so
    // finishedNormally is false and the calling case fails on its first check.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash or a kill counts as not normal. Cases check this before they trust exitCode.
    run.finishedNormally = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    // Both streams are read only after exit and stay separate. They are decoded as UTF-8 so that
    // Chinese messages compare correctly.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A display number no X server listens on.
QString unusedDisplay() {
    // Counts upward from a fixed start until neither /tmp/.X11-unix/X<n> nor /tmp/.X<n>-lock
    // exists, then returns ":<n>". There is no upper bound, and nothing reserves the number, so
    // two calls can return the same value.
    for (int n = 871;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(program()).isExecutable(), qPrintable(program() + " is not built"));
    }

    void versionAndHelpNeedNoDisplay() {
        const Run version = runProgram({QStringLiteral("--version")}, displaylessEnvironment());
        QVERIFY(version.finishedNormally);
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QStringLiteral("orvalin %1\n").arg(programVersionText()));

        const Run help = runProgram({QStringLiteral("--help")}, displaylessEnvironment());
        QVERIFY(help.finishedNormally);
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("Usage: ") + program()), qPrintable(help.out));
        for (const char* option : {"--app-dir <DIR>", "--screenshot <FILE>", "--version", "--help"})
            QVERIFY2(help.out.contains(QLatin1String(option)), qPrintable(help.out));
    }

    void withoutADisplayItSaysSoAndExits_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        // Computed once per data function, so every environment row that uses it shares the same
        // display.
        const QString display = QStringLiteral("DISPLAY=") + unusedDisplay();
        QTest::newRow("no DISPLAY") << QStringList() << QStringList();
        QTest::newRow("DISPLAY with no server") << QStringList{display} << QStringList();
        QTest::newRow("xcb asked for by name")
            << QStringList{display, QStringLiteral("QT_QPA_PLATFORM=xcb")} << QStringList();
        // Here the free display is passed as a command-line argument, not through DISPLAY.
        QTest::newRow("-display with no server")
            << QStringList() << QStringList{QStringLiteral("-display"), unusedDisplay()};
        QTest::newRow("wayland without a compositor")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"),
                           QStringLiteral("WAYLAND_DISPLAY=orvalin-test-none")}
            << QStringList();
    }
    // Each row runs against a fresh temporary folder given with --app-dir, appended after the
    // row's own arguments.
    void withoutADisplayItSaysSoAndExits() {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QTemporaryDir app;
        const Run run = runProgram(arguments + QStringList{QStringLiteral("--app-dir"), app.path()},
                                   displaylessEnvironment(environment));
        QVERIFY2(run.finishedNormally, "the program crashed instead of exiting");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("cannot open the display")), qPrintable(run.err));
        // The folder must still be empty, which shows the program gave up before writing anything
        // into the application directory.
        QVERIFY(QDir(app.path()).isEmpty());
    }

    // A fresh application folder: the program tells, in the interface's language, what is
    // missing and the command that creates it (shown as it is typed), and exits.
    void firstRunSpeaksTheInterfacesLanguage() {
        // The offscreen platform lets the program start with no display. --screenshot makes it
        // render to a file and exit with code 0.
        QTemporaryDir app;
        const QString picture = app.filePath(QStringLiteral("first.png"));
        const Run run = runProgram(
            {QStringLiteral("--app-dir"), app.path(), QStringLiteral("--screenshot"), picture},
            displaylessEnvironment({QStringLiteral("QT_QPA_PLATFORM=offscreen")}), 60000);
        QVERIFY2(run.finishedNormally && run.exitCode == 0, qPrintable(run.err));
        // The folder path is substituted into the expected Chinese message, so the message must
        // name the actual folder.
        QVERIFY2(run.err.contains(QStringLiteral("程序目录 %1 中没有密钥文件").arg(app.path())),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("登录")), qPrintable(run.err));
        // The command is expected exactly as it would be typed, with this run's folder path.
        QVERIFY2(run.err.contains(QStringLiteral("orvalin-keytool init --app-dir ") + app.path()),
                 qPrintable(run.err));
        // No sentence of it in English.
        QVERIFY2(!run.err.contains(QLatin1String(" the ")), qPrintable(run.err));
    }

    // The language follows the preferred interface language of the locale; --lang overrides it
    // either way, and a language the program does not speak is refused.
    void firstRunFollowsTheLocaleAndTheOption_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("english");
        QTest::newRow("English locale") << QStringList() << QStringLiteral("en_US") << true;
        QTest::newRow("German locale") << QStringList() << QStringLiteral("de_DE") << true;
        QTest::newRow("Chinese locale") << QStringList() << QStringLiteral("zh_TW") << false;
        QTest::newRow("--lang zh over English")
            << QStringList{QStringLiteral("--lang"), QStringLiteral("zh")}
            << QStringLiteral("en_US") << false;
        QTest::newRow("--lang en over Chinese")
            << QStringList{QStringLiteral("--lang"), QStringLiteral("en")}
            << QStringLiteral("zh_CN") << true;
    }
    // The row's locale goes into LANGUAGE, while any --lang from the row is placed ahead of the
    // fixed arguments.
    void firstRunFollowsTheLocaleAndTheOption() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(bool, english);
        QTemporaryDir app;
        const Run run =
            runProgram(arguments + QStringList{QStringLiteral("--app-dir"), app.path(),
                                               QStringLiteral("--screenshot"),
                                               app.filePath(QStringLiteral("first.png"))},
                       displaylessEnvironment({QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                               QStringLiteral("LANGUAGE=") + locale}),
                       60000);
        QVERIFY2(run.finishedNormally && run.exitCode == 0, qPrintable(run.err));
        const QString englishText =
            QStringLiteral("the program folder %1 has no key files").arg(app.path());
        const QString chineseText = QStringLiteral("程序目录 %1 中没有密钥文件").arg(app.path());
        // Exactly one of the two messages must appear. For example, the "--lang zh over English"
        // row sets english to false, so the Chinese text must be present and the English one
        // absent.
        QVERIFY2(run.err.contains(english ? englishText : chineseText), qPrintable(run.err));
        QVERIFY2(!run.err.contains(english ? chineseText : englishText), qPrintable(run.err));
    }

    // An unsupported --lang value must be rejected with exit code 1, before anything is written to
    // the folder. No --screenshot is passed, because the run should never get that far.
    void anUnknownLanguageIsRefused() {
        QTemporaryDir app;
        const Run run =
            runProgram({QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("--app-dir"),
                        app.path()},
                       displaylessEnvironment({QStringLiteral("QT_QPA_PLATFORM=offscreen")}));
        QVERIFY(run.finishedNormally);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("--lang takes zh or en")), qPrintable(run.err));
        QVERIFY(QDir(app.path()).isEmpty());
    }

    // The check must not refuse a display that is there: a real X server on a free number.
    void aReachableDisplayIsUsed() {
        // Xvfb is started on a number that has no socket or lock file, so it will not collide with
        // a server already running.
        const QString display = unusedDisplay();
        QProcess server;
        // Xvfb's error output is forwarded to the test log, which helps when it fails to start.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // If Xvfb cannot be launched at all, the case is skipped instead of failed.
        if (!server.waitForStarted())
            QSKIP("Xvfb is not installed");
        // The socket path comes from dropping the leading ':' of the display, so ":5" becomes
        // "/tmp/.X11-unix/X5".
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
        // Waits up to 10 seconds for the socket, so the program is not started before the server
        // accepts connections.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);

        QTemporaryDir app;
        const QString picture = app.filePath(QStringLiteral("first.png"));
        const Run run = runProgram(
            {QStringLiteral("--app-dir"), app.path(), QStringLiteral("--screenshot"), picture},
            displaylessEnvironment({QStringLiteral("DISPLAY=") + display}), 60000);
        // The server is stopped before the checks, because a failing check returns from the
        // function at once.
        server.terminate();
        server.waitForFinished();
        QVERIFY2(run.finishedNormally, qPrintable(run.err));
        QVERIFY2(!run.err.contains(QLatin1String("cannot open the display")), qPrintable(run.err));
        // A non-empty picture shows the program actually drew its window through this server.
        QVERIFY2(QFileInfo(picture).size() > 0, qPrintable(run.err));
    }
};

// The test process needs no GUI; only the child opens a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
