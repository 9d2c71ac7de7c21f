/*
 * Runs the built orvalin-keytool without --password, so it reads the password from standard input:
 * either from a pipe, or through a pseudo-terminal that script(1) creates, where it prompts twice.
 * All cases share the m_dir temporary folder. Its "usb" subfolder, made by initTestCase, is the
 * drive root for every run, and each case uses its own application folder. keyFilesIn checks for
 * the key file in that folder to tell whether init wrote anything.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// orvalin-keytool without --password: the password comes from standard input, asked for
// without echo on a terminal, so it never lands in the shell's history or the process list.
class TestKeytoolPrompt : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static QString keytool() {
        return qEnvironmentVariable("ORVALIN_BINARY_DIR", QStringLiteral(".")) +
               QStringLiteral("/bin/orvalin-keytool");
    }

    // Builds a command with the given application folder under m_dir and the shared "usb" drive
    // root.
    QStringList args(const QString& command, const QString& app) const {
        return {command, QStringLiteral("--app-dir"), m_dir.filePath(app),
                QStringLiteral("--drive-root"), m_dir.filePath(QStringLiteral("usb"))};
    }

    // Runs the tool with `input` on a pipe; returns the exit code.
    static int runPiped(const QStringList& arguments, const QByteArray& input) {
        // The input is written and then the write channel is closed, so the tool sees end of input
        // after it. Empty input therefore means end of input straight away. A timeout or crash
        // returns -1, which differs from every exit code the tool gives.
        QProcess tool;
        tool.start(keytool(), arguments);
        tool.write(input);
        tool.closeWriteChannel();
        if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit)
            return -1;
        return tool.exitCode();
    }

    // The presence of this one file is taken as the sign that init wrote its keys.
    bool keyFilesIn(const QString& app) const {
        return QFileInfo::exists(m_dir.filePath(app + QStringLiteral("/mavo/encrypt/userkey.mv")));
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo(keytool()).isExecutable(), qPrintable(keytool() + " is not built"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("usb")));
    }

    void passwordFromAPipe() {
        // The password has non-ASCII characters and a space, so the tool must read the whole UTF-8
        // line. The expected codes are 0 for success, 1 for a wrong password, and 2 for no input.
        const QByteArray password = QStringLiteral("家长 pw1").toUtf8();
        QCOMPARE(runPiped(args(QStringLiteral("init"), QStringLiteral("piped")), password + "\n"),
                 0);
        QCOMPARE(runPiped(args(QStringLiteral("check"), QStringLiteral("piped")), password + "\n"),
                 0);
        QCOMPARE(runPiped(args(QStringLiteral("check"), QStringLiteral("piped")), "other\n"), 1);
        // No input at all is an error, not an empty password.
        QCOMPARE(runPiped(args(QStringLiteral("init"), QStringLiteral("none")), QByteArray()), 2);
        QVERIFY(!keyFilesIn(QStringLiteral("none")));
    }

    // On a terminal (a pseudo-terminal made by script(1)) the password is asked twice and
    // not echoed.
    void passwordAskedOnATerminal_data() {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("written");
        QTest::newRow("same twice") << QByteArray("Secret7") << true;
        QTest::newRow("typing error") << QByteArray("Secret8") << false;
    }
    void passwordAskedOnATerminal() {
        QFETCH(QByteArray, second);
        QFETCH(bool, written);
        // Each row gets its own folder, so a key written by one row cannot satisfy the other.
        const QString app = written ? QStringLiteral("tty-same") : QStringLiteral("tty-differ");
        QStringList command{keytool()};
        command += args(QStringLiteral("init"), app);
        QProcess terminal;
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        // script runs the command quietly inside a pseudo-terminal, returns the command's own exit
        // code (-e), and discards the transcript file.
        terminal.start(
            QStringLiteral("script"),
            {QStringLiteral("-qec"), command.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
        if (!terminal.waitForStarted())
            QSKIP("script(1) is not available");
        QByteArray seen;
        // Waits up to 10 seconds for the prompt to appear in everything seen so far, then types
        // the answer followed by a carriage return, as the Enter key sends on a terminal.
        const auto answer = [&](const QByteArray& prompt, const QByteArray& text) {
            QTRY_VERIFY_WITH_TIMEOUT((seen += terminal.readAll()).contains(prompt), 10000);
            terminal.write(text + "\r");
        };
        answer("Password: ", "Secret7");
        answer("Repeat the password: ", second);
        QVERIFY(terminal.waitForFinished(30000));
        seen += terminal.readAll();
        // Two answers that differ must give exit code 2 and leave no key file.
        QCOMPARE(terminal.exitCode(), written ? 0 : 2);
        QCOMPARE(keyFilesIn(app), written);
        // Neither typed answer may appear in the terminal output, which shows that nothing was
        // echoed.
        QVERIFY2(!seen.contains("Secret"), seen.constData());
    }
};

QTEST_GUILESS_MAIN(TestKeytoolPrompt)
#include "test_keytoolprompt.moc"
