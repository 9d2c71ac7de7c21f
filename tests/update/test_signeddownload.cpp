/*
 * Checks the update's downloads against a local HTTP server and a signing key pair. With a public
 * key configured, each program waits for a detached signature fetched from its own path plus .sig.
 * Only a signature that verifies under that key lets UpdateProcedure replace the installed file
 * and start it; each refusal in these tests reaches the view's tellSignatureFailed and leaves the
 * old bytes in place. With no key, programs are taken unverified and a single note goes to
 * standard error. A damaged key refuses everything. Over https the certificate is checked against
 * the configured authority file, with no fallback to plain http. A ScopedEnvironment held per test
 * undoes the settings each test changes.
 */
#include "UpdateServer.h"
#include "platform/Environment.h"
#include "platform/EventPump.h"
#include "support/SignifyKeys.h"
#include "support/SmtpServerProcess.h"
#include "update/Downloader.h"
#include "update/UpdateProcedure.h"

#include <QtTest>
#include <optional>

#include <unistd.h>

namespace {

// A view that ignores status and version lines and keeps only the announcements and the names of
// files whose signature failed, for the tests to compare.
struct RecordingView : UpdateView {
    QStringList announced;
    QStringList signatureFailures;

    void setStatusLine(const QString&) override {}
    void setImportantUpdate(const QString&) override {}
    void showImportantUpdate(const QString&) override {}
    void setServerProgramVersion(const QString&) override {}
    void setServerDatabaseVersion(const QString&) override {}
    void announce(const QString& message) override { announced << message; }
    void tellSignatureFailed(const QString& fileName) override { signatureFailures << fileName; }
};

// The main program's path on the server; its signature is served at this path with .sig added.
const QString kProgramPath = QStringLiteral("/tessal/ProgramNew.exe");
// The announcement that follows a successful main program download; its absence marks a refused
// one.
const QString kProgramDone = QStringLiteral("Orvalin主程序下载成功");
// Written into the app folder first, so a refused download can be told apart from a replaced file.
const QByteArray kOldProgram = "the program installed before";

void useKey(const QByteArray& line) {
    // Copies the whole current config and changes only the key, so the update host that the
    // server's start put there stays.
    platform::Config config = platform::config();
    config.updatePublicKey = QString::fromLatin1(line);
    platform::setConfig(config);
}

// One character of the signature's base64 swapped for another, the layout left intact.
QByteArray alteredSignature(QByteArray signature) {
    // indexOf finds the end of the first line, and 60 characters on falls within the base64 line;
    // a signature without a newline would give position 59, counted from the start.
    const qsizetype at = signature.indexOf('\n') + 60; // inside the 64 signature bytes
    // The replacement always differs from the old character and is itself base64, so the text
    // still parses and only verification can fail.
    signature[at] = signature[at] == 'A' ? 'B' : 'A';
    return signature;
}

// What the process writes to standard error while `action` runs.
template <typename Action> QByteArray standardErrorOf(Action action) {
    // Runs the action with file descriptor 2 pointed at a pipe that is read only after the action
    // returns, so its output must fit in the pipe's buffer. If no pipe can be made, the action is
    // not run and a marker string comes back. Flushing first keeps output already buffered out of
    // the capture.
    fflush(stderr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "<no pipe>";
    // The original standard error is kept so it can be put back afterwards.
    const int saved = dup(STDERR_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    action();
    // Flushing again before the restore sends anything the action left in stdio's buffer into the
    // pipe.
    fflush(stderr);
    // Restoring descriptor 2, then closing the saved copy and the write end, leaves no writer on
    // the pipe, so the read loop ends with 0 once the data are drained.
    dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(pipeFds[1]);
    QByteArray out;
    char buffer[4096];
    // Reads until end of file or an error.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(pipeFds[0]);
    return out;
}

} // namespace

// The update's programs against a real server, with a key configured: only a program that
// carries the key's valid signature, served beside it by the same host, replaces anything
// or is started. And the same over https.
class TestSignedDownload : public QObject {
    Q_OBJECT

    SignifyKeys keys;
    // A second key pair, whose signatures must be refused under the first pair's public key.
    SignifyKeys otherKeys;
    // The downloads run here as they would under a window's long operation.
    platform::YieldPermit yielding_;
    // Each test's settings end with the test.
    std::optional<platform::ScopedEnvironment> environment_;

private slots:
    // emplace and reset bracket every test function and every data row.
    void init() { environment_.emplace(platform::environment()); }
    void cleanup() { environment_.reset(); }

    void initTestCase() {
        // Both pairs must have been generated before any test can sign; the error text explains a
        // failure.
        QVERIFY2(keys.isValid(), qPrintable(keys.error()));
        QVERIFY2(otherKeys.isValid(), qPrintable(otherKeys.error()));
    }

    // Without a key the programs are taken as before, and standard error says once per run
    // that nothing was verified.
    void withoutKeyTellsOnceThatNothingIsVerified() {
        // An empty Config has no public key.
        platform::setConfig(platform::Config{});
        const QByteArray said = standardErrorOf([] {
            // Asked twice inside the capture, yet only one line is expected below: the note is
            // written on the first request only.
            QVERIFY(Downloader::programRequirements().publicKey.isEmpty());
            QVERIFY(Downloader::programRequirements().publicKey.isEmpty());
        });
        QCOMPARE(said.count('\n'), 1);
        QVERIFY2(said.contains("without verifying"), said.constData());
    }

    // Only the good row is accepted; every other row spoils the signature, moves it to another
    // host or serves none.
    void signatureCases_data() {
        QTest::addColumn<QString>("served"); // what /tessal/ProgramNew.exe.sig is
        QTest::addColumn<bool>("accepted");
        QTest::newRow("good signature") << "good" << true;
        QTest::newRow("bad signature") << "altered" << false;
        QTest::newRow("signature of another file") << "other file" << false;
        QTest::newRow("truncated") << "truncated" << false;
        QTest::newRow("wrong key number") << "other key" << false;
        // No branch below serves anything for this row, yet the check after the run shows the
        // signature was still requested.
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("error page in place of the signature") << "error page" << false;
        QTest::newRow("redirect to another host") << "redirect" << false;
    }
    void signatureCases() {
        QFETCH(QString, served);
        QFETCH(bool, accepted);

        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.01"); // only the main program is newer
        s.install("2.00.0074", "2026.12.01");
        // The installed main program starts out with the old bytes, so a refusal shows as those
        // bytes surviving.
        writeFileBytes(s.appFile(QStringLiteral("ProgramNew.exe")), kOldProgram);
        // The program as the server lays it out; the good signature covers exactly these bytes.
        const QByteArray program = fileBytes(s.tree.path() + kProgramPath);
        const QByteArray good = keys.sign(program);
        QVERIFY(!good.isEmpty());
        // Used only by the redirect row.
        HttpServerProcess elsewhere; // another host, serving the good signature
        QTemporaryDir elsewhereTree;
        writeFileBytes(elsewhereTree.filePath(QStringLiteral("ProgramNew.exe.sig")), good);
        QVERIFY(elsewhere.start(elsewhereTree.path()));

        const QString sigPath = kProgramPath + QStringLiteral(".sig");
        // The signature path holds, row by row: the good signature, one with a character changed,
        // a good signature of other bytes, the good one cut short by 20 bytes, or one made with
        // the other key. Other rows get an HTML page, or, for the redirect row, the other host's
        // signature URL stored under the .302 suffix.
        if (served == "good")
            s.serve(sigPath, good);
        else if (served == "altered")
            s.serve(sigPath, alteredSignature(good));
        else if (served == "other file")
            s.serve(sigPath, keys.sign("another program"));
        else if (served == "truncated")
            s.serve(sigPath, good.left(good.size() - 20));
        else if (served == "other key")
            s.serve(sigPath, otherKeys.sign(program));
        else if (served == "error page")
            s.serve(sigPath, "<html><body><h1>404</h1>Not here.</body></html>");
        else if (served == "redirect")
            s.serve(sigPath + QStringLiteral(".302"),
                    elsewhere.url(QStringLiteral("/ProgramNew.exe.sig")).toUtf8());
        QVERIFY(s.start());
        // The key is set after start, which writes the server's address into the config, as the
        // https test checks; useKey keeps that address.
        useKey(keys.publicKeyLine());

        Downloader downloader;
        QList<int> statuses;
        // Every status is kept, so the last one can be checked after a refusal.
        connect(&downloader, &Downloader::statusChanged, [&](int st) { statuses << st; });
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        // run succeeds even when a signature is refused; the refusal shows only in the view, the
        // statuses and lastDownload.
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));

        // Every row requests the signature, the missing one included.
        QVERIFY(s.fetched().contains(sigPath));
        if (accepted) {
            QCOMPARE(fileBytes(s.appFile(QStringLiteral("ProgramNew.exe"))), program);
            QVERIFY(view.announced.contains(kProgramDone));
            QVERIFY(view.signatureFailures.isEmpty());
            // QTRY waits until the started program has been recorded.
            QTRY_VERIFY(s.ran(QStringLiteral("ProgramNew.exe")));
            return;
        }
        QCOMPARE(fileBytes(s.appFile(QStringLiteral("ProgramNew.exe"))), kOldProgram);
        QVERIFY(!view.announced.contains(kProgramDone));
        QCOMPARE(view.signatureFailures, QStringList{"ProgramNew.exe"});
        QCOMPARE(statuses.last(), int(Downloader::SignatureFailed));
        QCOMPARE(procedure.lastDownload().outcome, Downloader::Outcome::Unverified);
        // Hidden files are listed too; finding only the installed file shows that the refused
        // download left no temporary or partial copy beside it.
        const QStringList stray =
            QDir(s.app.path()).entryList({"*ProgramNew*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(stray, QStringList{"ProgramNew.exe"});
        if (served == "redirect") // followed, and refused although the signature is good
            QCOMPARE(elsewhere.requestedPaths(), QStringList{"/ProgramNew.exe.sig"});
        QTest::qWait(300); // a started program would have left its mark by now
        QVERIFY(!s.ran(QStringLiteral("ProgramNew.exe")));
    }

    // A key that is set but no key refuses every program rather than taking them unverified.
    void damagedKeyRefusesEveryProgram() {
        UpdateServer s;
        // Unlike the signature rows, the second version here is newer than the installed one, so
        // keyword.exe is downloaded as well, as the expected failures show.
        s.layOut("2.00.0100", "2026.12.12");
        s.install("2.00.0074", "2026.12.01");
        const QByteArray program = fileBytes(s.tree.path() + kProgramPath);
        s.serve(kProgramPath + QStringLiteral(".sig"), keys.sign(program));
        // This signature covers the main program's bytes; its content does not matter here, as the
        // error checked below points at the public key.
        s.serve(QStringLiteral("/tessal/keyword.exe.sig"), keys.sign(program));
        QVERIFY(s.start());
        // Dropping the last four characters leaves a key that is set but unusable.
        useKey(keys.publicKeyLine().chopped(4));
        Downloader downloader;
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));
        // Both programs are refused, in this order.
        QCOMPARE(view.signatureFailures, (QStringList{"ProgramNew.exe", "keyword.exe"}));
        QVERIFY(procedure.lastDownload().error.contains("public key"));
        // Neither program existed before the run, and neither was written.
        QVERIFY(!QFile::exists(s.appFile(QStringLiteral("ProgramNew.exe"))));
        QVERIFY(!QFile::exists(s.appFile(QStringLiteral("keyword.exe"))));
    }

    // The whole update over https, certificate checked against the configured authority:
    // the setup package and both programs signed, fetched and the programs started.
    void signedUpdateOverHttps() {
        QTemporaryDir certDir;
        QString cert, key;
        // One certificate and key from the test support; the certificate also serves as the
        // authority file below, so it verifies only because it is named there.
        QVERIFY(SmtpServerProcess::makeCertificate(certDir.path(), &cert, &key));
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.12", "important");
        s.install("2.00.0074", "2026.12.01");
        for (const QString& path : {kProgramPath, QStringLiteral("/tessal/keyword.exe"),
                                    QStringLiteral("/tessalsetup.exe")})
            s.serve(path + QStringLiteral(".sig"), keys.sign(fileBytes(s.tree.path() + path)));
        s.server.useCertificate(cert, key);
        QVERIFY(s.start());
        // Once the server had a certificate, start switched the configured update host to https.
        QVERIFY(platform::config().updateHost.startsWith("https://"));
        platform::Config config = platform::config();
        // The certificate itself is the trusted authority.
        config.hostsCaFile = cert;
        config.updatePublicKey = QString::fromLatin1(keys.publicKeyLine());
        platform::setConfig(config);

        Downloader downloader;
        RecordingView view;
        UpdateProcedure procedure(downloader, view);
        QVERIFY(procedure.run(QStringLiteral("2.00.0074"), QStringLiteral("2026.12.01")));
        QVERIFY(view.signatureFailures.isEmpty());
        // The setup package in the app folder holds the 3000 bytes expected of the laid-out
        // package.
        QCOMPARE(fileBytes(s.appFile(QStringLiteral("tessalsetup.exe"))), QByteArray(3000, 's'));
        // Both programs are started, as the server side records.
        QTRY_VERIFY(s.ran(QStringLiteral("ProgramNew.exe")));
        QTRY_VERIFY(s.ran(QStringLiteral("keyword.exe")));
    }

    // A certificate that does not verify is a failed transfer, told, and never tried again
    // over plain http; nor does a redirect lead from https to http.
    void httpsFailuresAreNeverRetriedInTheClear_data() {
        QTest::addColumn<bool>("trustCertificate");
        QTest::addColumn<bool>("redirectToHttp");
        // No authority file is set, so the certificate cannot verify.
        QTest::newRow("untrusted certificate") << false << false;
        // The certificate is trusted, but the https URL redirects to the plain server.
        QTest::newRow("redirect to http") << true << true;
    }
    void httpsFailuresAreNeverRetriedInTheClear() {
        QFETCH(bool, trustCertificate);
        QFETCH(bool, redirectToHttp);
        QTemporaryDir dir;
        QString cert, key;
        QVERIFY(SmtpServerProcess::makeCertificate(dir.path(), &cert, &key));
        HttpServerProcess tls;
        tls.useCertificate(cert, key);
        QVERIFY(tls.start());
        HttpServerProcess plain;
        QVERIFY(plain.start());
        // A fresh Config replaces everything, so neither a public key nor an update host plays a
        // part; only the authority file is set.
        platform::Config config;
        config.hostsCaFile = trustCertificate ? cert : QString();
        platform::setConfig(config);

        const QString target = dir.filePath(QStringLiteral("target.exe"));
        writeFileBytes(target, kOldProgram);
        // The redirect target goes in the query of the TLS server's redirect endpoint; the other
        // row asks the TLS server for /_/bytes/10 directly.
        const QString url = redirectToHttp ? tls.url(QStringLiteral("/_/redirect?to=") +
                                                     plain.url(QStringLiteral("/_/bytes/10")))
                                           : tls.url(QStringLiteral("/_/bytes/10"));
        Downloader downloader;
        QList<int> statuses;
        connect(&downloader, &Downloader::statusChanged, [&](int st) { statuses << st; });
        // download is called directly, without UpdateProcedure.
        const Downloader::Result result = downloader.download(url, target);
        QCOMPARE(result.bytes, qint64(0));
        QCOMPARE(result.outcome, Downloader::Outcome::Failed);
        QVERIFY(statuses.contains(int(Downloader::RequestFailed)));
        QCOMPARE(fileBytes(target), kOldProgram);
        // With an untrusted certificate no request reaches the TLS server, since the handshake
        // fails first; with the redirect only the redirect request does, and in neither row does
        // the plain server see anything.
        QCOMPARE(tls.requests().size(), redirectToHttp ? 1 : 0);
        QVERIFY(plain.requests().isEmpty());
    }
};

// GUI-less: no widgets are used here.
QTEST_GUILESS_MAIN(TestSignedDownload)
#include "test_signeddownload.moc"
