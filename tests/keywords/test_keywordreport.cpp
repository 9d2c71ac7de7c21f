/*
 * Sends keyword reports to SMTP servers run as helper processes on the loopback address and checks
 * each outcome against what the servers recorded. One plain server and one offering STARTTLS are
 * started once for the whole class; refusing, silent or scripted peers are made inside single
 * tests. A refused or failed send must leave no message on the server, and a send that reached the
 * end of the data without a reply is reported apart from a failure. Account settings are read from
 * the config, which each test sets inside the scoped environment that init makes and cleanup
 * drops.
 */
#include "keywords/KeywordReport.h"
#include "platform/Config.h"
#include "platform/Environment.h"
#include "support/SmtpPeerProcess.h"
#include "support/SmtpServerProcess.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include <algorithm>

namespace {

using Delivery = KeywordReport::Delivery;

const QString kFrom = QStringLiteral("parent@orvalin.test");
const QString kTo = QStringLiteral("keywords@orvalin.test");
const QString kPassword = QStringLiteral("s3cret pass");

// Ten seconds is ample for a normal send; the failure tests shorten it.
KeywordReport::Account accountFor(int port, const QString& password = kPassword) {
    KeywordReport::Account account;
    account.server = QStringLiteral("127.0.0.1");
    account.port = port;
    account.from = kFrom;
    account.to = kTo;
    account.password = password;
    account.timeoutMs = 10000;
    return account;
}

} // namespace

// Keyword reports sent to real SMTP servers on 127.0.0.1 (aiosmtpd), read back through
// Python's mail parser.
class TestKeywordReport : public QObject {
    Q_OBJECT

    QTemporaryDir certDir_;
    QString certFile_, keyFile_;
    SmtpServerProcess plain_; // AUTH for parent / kPassword, no TLS
    SmtpServerProcess tls_;   // the same, offering STARTTLS with a certificate made now

    // Each test's settings end with the test.
    std::optional<platform::ScopedEnvironment> environment_;

private slots:
    void init() { environment_.emplace(platform::environment()); }
    void cleanup() { environment_.reset(); }

    void initTestCase() {
        // The certificate made here serves the STARTTLS server and, where a test sets it as
        // caFile, is what the client trusts.
        QVERIFY(SmtpServerProcess::makeCertificate(certDir_.path(), &certFile_, &keyFile_));
        QVERIFY2(plain_.start(
                     SmtpServerProcess::Options::accepting(QStringLiteral("parent"), kPassword)),
                 qPrintable(plain_.errorString()));
        QVERIFY2(
            tls_.start(SmtpServerProcess::Options::accepting(QStringLiteral("parent"), kPassword)
                           .withStartTls(certFile_, keyFile_)),
            qPrintable(tls_.errorString()));
    }

    void theMailCarriesTheKeywordAndNothingElse_data() {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("abc") << QStringLiteral("abc");
        // An empty keyword still sends a mail, with an empty body.
        QTest::newRow("empty") << QString();
        QTest::newRow("Chinese with spaces") << QStringLiteral("  赌博 网站 ");
        // A body line starting with a dot must be dot-stuffed to survive the data phase. 300
        // three-byte characters make a long body line.
        QTest::newRow("a lone dot and a long word") << QStringLiteral(".") + QString(300, u'长');
    }
    void theMailCarriesTheKeywordAndNothingElse() {
        QFETCH(QString, keyword);
        // plain_ keeps messages from earlier tests, so only the growth is counted.
        const int before = int(plain_.messages().size());
        const KeywordReport::Outcome sent = KeywordReport::send(accountFor(plain_.port()), keyword);
        QVERIFY2(sent.delivery == Delivery::Sent, qPrintable(sent.detail));

        const QList<SmtpServerProcess::Message> messages = plain_.messages();
        QCOMPARE(messages.size(), before + 1);
        const SmtpServerProcess::Message& m = messages.last();
        QCOMPARE(m.login, QStringLiteral("parent"));
        QCOMPARE(m.mailFrom, kFrom);
        QCOMPARE(m.rcptTos, QStringList{kTo});
        QCOMPARE(m.headers[QStringLiteral("From")].toString(), kFrom);
        QCOMPARE(m.headers[QStringLiteral("To")].toString(), kTo);
        QCOMPARE(m.subject, QStringLiteral("Orvalin关键词上报"));
        // The parsed body is exactly the keyword's UTF-8 bytes, with nothing added.
        QCOMPARE(m.body, keyword.toUtf8());
        QCOMPARE(m.charset, QStringLiteral("utf-8"));
        QCOMPARE(m.headers[QStringLiteral("MIME-Version")].toString(), QStringLiteral("1.0"));
        QVERIFY(m.headers.contains(QStringLiteral("Date")));
        QVERIFY(m.headers[QStringLiteral("Message-ID")].toString().contains(
            QStringLiteral("@orvalin.test>")));
        QCOMPARE(m.defects, 0);
        // Nothing in the raw message but ASCII header lines: the subject is encoded.
        for (char c : m.raw)
            QVERIFY(uchar(c) < 0x80);
    }

    void twoReportsAreTwoMails() {
        const int before = int(plain_.messages().size());
        QCOMPARE(KeywordReport::send(accountFor(plain_.port()), QStringLiteral("first")).delivery,
                 Delivery::Sent);
        QCOMPARE(KeywordReport::send(accountFor(plain_.port()), QStringLiteral("second")).delivery,
                 Delivery::Sent);
        const QList<SmtpServerProcess::Message> messages = plain_.messages().mid(before);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].body, QByteArray("first"));
        QCOMPARE(messages[1].body, QByteArray("second"));
        // Each mail gets its own Message-ID.
        QVERIFY(messages[0].headers[QStringLiteral("Message-ID")] !=
                messages[1].headers[QStringLiteral("Message-ID")]);
    }

    void starttlsIsUsedWhenOffered() {
        KeywordReport::Account account = accountFor(tls_.port());
        // Trusts the certificate made in initTestCase.
        account.caFile = certFile_;
        const KeywordReport::Outcome sent =
            KeywordReport::send(account, QStringLiteral("over tls"));
        QVERIFY2(sent.delivery == Delivery::Sent, qPrintable(sent.detail));
        // Exactly one, because no earlier test sends to tls_.
        QCOMPARE(tls_.messages().size(), 1);
        QVERIFY(tls_.messages().first().tls);
        QCOMPARE(tls_.messages().first().body, QByteArray("over tls"));
    }

    void failuresAreReported_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("kind");
        using F = KeywordReport::Failure;
        QTest::newRow("wrong password")
            << "plain" << kFrom << QStringLiteral("wrong") << int(F::Login);
        // Login uses the sender's part before its first @, so this sender logs in under a name the
        // server does not accept.
        QTest::newRow("another account")
            << "plain" << QStringLiteral("other@orvalin.test") << kPassword << int(F::Login);
        QTest::newRow("login refused") << "refusing" << kFrom << kPassword << int(F::Login);
        QTest::newRow("nobody listening") << "closed" << kFrom << kPassword << int(F::Connect);
        // "closed" frees the port after listening, so nothing is there. "silent" keeps listening
        // but never greets.
        QTest::newRow("server never answers") << "silent" << kFrom << kPassword << int(F::Connect);
        QTest::newRow("certificate not trusted")
            << "tls-untrusted" << kFrom << kPassword << int(F::Secure);
        QTest::newRow("sender carrying a header")
            << "plain" << QStringLiteral("parent@orvalin.test\r\nBcc: x@y.z") << kPassword
            << int(F::Settings);
    }
    void failuresAreReported() {
        QFETCH(QString, server);
        QFETCH(QString, from);
        QFETCH(QString, password);
        QFETCH(int, kind);
        SmtpServerProcess refusing;
        QTcpServer silent;
        SmtpServerProcess* recorder = nullptr;
        int port = 0;
        if (server == QLatin1String("plain")) {
            recorder = &plain_;
            port = plain_.port();
        } else if (server == QLatin1String("tls-untrusted")) {
            recorder = &tls_;
            port = tls_.port();
        } else if (server == QLatin1String("refusing")) {
            QVERIFY(refusing.start(SmtpServerProcess::Options::refusingEveryLogin()));
            recorder = &refusing;
            port = refusing.port();
        } else {
            // Listening but never accepting: the connection is made, no greeting comes.
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            port = silent.serverPort();
            if (server == QLatin1String("closed"))
                silent.close();
        }
        // silent and closed have no recorder, so there is nothing to count.
        const int before = recorder ? int(recorder->messages().size()) : 0;
        KeywordReport::Account account = accountFor(port, password);
        account.from = from;
        // With 1.5 s allowed, finishing under 10 s shows the time-out bounds every kind of
        // failure.
        account.timeoutMs = 1500;
        QElapsedTimer clock;
        clock.start();
        const KeywordReport::Outcome sent = KeywordReport::send(account, QStringLiteral("abc"));
        QCOMPARE(sent.delivery, Delivery::Failed);
        QVERIFY(!sent.detail.isEmpty());
        QCOMPARE(int(sent.failure), kind);
        QVERIFY2(clock.elapsed() < 10000, "the send is bounded by the time-out");
        if (recorder)
            QCOMPARE(int(recorder->messages().size()), before);
    }

    void accountNameIsTheSenderBeforeItsFirstAt_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "parent@orvalin.cn"
                               << "parent";
        QTest::newRow("first @ counts") << "a@b@c"
                                        << "a";
        QTest::newRow("no @") << "parent"
                              << "parent";
    }
    void accountNameIsTheSenderBeforeItsFirstAt() {
        QFETCH(QString, from);
        QFETCH(QString, name);
        KeywordReport::Account account;
        account.from = from;
        // The name is the sender up to its first @, or the whole sender when it has none.
        QCOMPARE(account.accountName(), name);
    }

    void accountComesFromTheMailSettings() {
        // A default config gives port 25 and a built-in password.
        const platform::Config defaults;
        platform::setConfig(defaults);
        KeywordReport::Account account = KeywordReport::Account::fromConfig();
        QCOMPARE(account.port, 25);
        QCOMPARE(account.password, QStringLiteral("418206kHtrMQWE905317bNX"));

        QTemporaryDir dir;
        writeFileBytes(dir.filePath(QStringLiteral("orvalin.ini")),
                       "[mail]\nserver=mail.example\nport=2525\nfrom=a@b.c\nto=d@e.f\n"
                       "password=pw\ncafile=/x/ca.pem\n[network]\ntimeout_ms=1234\n");
        platform::setConfig(platform::loadConfig(dir.filePath(QStringLiteral("orvalin.ini"))));
        account = KeywordReport::Account::fromConfig();
        QCOMPARE(account.server, QStringLiteral("mail.example"));
        QCOMPARE(account.port, 2525);
        QCOMPARE(account.from, QStringLiteral("a@b.c"));
        QCOMPARE(account.to, QStringLiteral("d@e.f"));
        QCOMPARE(account.password, QStringLiteral("pw"));
        QCOMPARE(account.caFile, QStringLiteral("/x/ca.pem"));
        QCOMPARE(account.timeoutMs, 1234);
    }

    // [mail] tls: required keeps the password from a server without STARTTLS. Unset, it is
    // required when a cafile is set; the package sets it.
    void tlsSettingChoosesWhetherTlsIsRequired_data() {
        QTest::addColumn<QByteArray>("mail");
        QTest::addColumn<bool>("required");
        QTest::newRow("nothing set") << QByteArray() << false;
        QTest::newRow("a cafile") << QByteArray("cafile=/x/ca.pem\n") << true;
        QTest::newRow("opportunistic despite a cafile")
            << QByteArray("cafile=/x/ca.pem\ntls=opportunistic\n") << false;
        // "Required" with a capital letter is accepted. An unknown word, with no cafile set,
        // leaves TLS not required.
        QTest::newRow("required") << QByteArray("tls=Required\n") << true;
        QTest::newRow("a word it does not know") << QByteArray("tls=sometimes\n") << false;
    }
    void tlsSettingChoosesWhetherTlsIsRequired() {
        QFETCH(QByteArray, mail);
        QFETCH(bool, required);
        QTemporaryDir dir;
        writeFileBytes(dir.filePath(QStringLiteral("orvalin.ini")), "[mail]\n" + mail);
        platform::setConfig(platform::loadConfig(dir.filePath(QStringLiteral("orvalin.ini"))));
        QCOMPARE(KeywordReport::Account::fromConfig().tlsRequired, required);
    }
    void thePackageRequiresTls() {
        // Reads the packaged ini from the source tree named by the environment variable.
        platform::setConfig(platform::loadConfig(qEnvironmentVariable("ORVALIN_SOURCE_DIR") +
                                                 QStringLiteral("/packaging/orvalin.ini")));
        QVERIFY(KeywordReport::Account::fromConfig().tlsRequired);
    }

    // A server without STARTTLS (aiosmtpd, and a raw peer that logs every line it gets): with
    // TLS required it gets no login, no password and no message; opportunistic, it gets all.
    void requiredTlsKeepsThePasswordFromAPlainServer() {
        SmtpPeerProcess peer;
        QVERIFY(peer.start());
        KeywordReport::Account account = accountFor(peer.port());
        account.tlsRequired = true;
        KeywordReport::Outcome sent = KeywordReport::send(account, QStringLiteral("abc"));
        // NoTls is its own outcome, apart from Failed.
        QCOMPARE(sent.delivery, Delivery::NoTls);
        QVERIFY(!peer.lines().isEmpty()); // it was spoken to
        const QByteArrayList refusedLines = peer.lines();
        for (const QByteArray& line : refusedLines) {
            // The peer heard the greeting exchange but no AUTH or MAIL, so the send stopped once
            // it saw no STARTTLS offered.
            QVERIFY2(!line.startsWith("AUTH") && !line.startsWith("MAIL"), line.constData());
        }

        const int before = int(plain_.messages().size());
        account.port = plain_.port();
        // The plain server is also refused and gets no message.
        QCOMPARE(KeywordReport::send(account, QStringLiteral("abc")).delivery, Delivery::NoTls);
        QCOMPARE(int(plain_.messages().size()), before);

        account.port = peer.port();
        account.tlsRequired = false;
        sent = KeywordReport::send(account, QStringLiteral("abc"));
        QVERIFY2(sent.delivery == Delivery::Sent, qPrintable(sent.detail));
        const QByteArrayList lines = peer.lines();
        // Opportunistic, the same peer gets the login in plain text.
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QByteArray& line) { return line.startsWith("AUTH"); }));

        // Required, with a server that offers STARTTLS: sent over TLS as always.
        account.port = tls_.port();
        account.tlsRequired = true;
        account.caFile = certFile_;
        sent = KeywordReport::send(account, QStringLiteral("required tls"));
        QVERIFY2(sent.delivery == Delivery::Sent, qPrintable(sent.detail));
        // last() is this mail, which went over TLS.
        QVERIFY(tls_.messages().last().tls);
    }

    // The whole send keeps its time limit. A server that takes the message and then stays
    // silent may have kept it: that is told apart from a failure.
    void theTimeLimitHoldsAndASilentServerMayHaveTheMessage_data() {
        QTest::addColumn<QStringList>("peer");
        // The peer answers 20 s after the data, long past the 1.5 s limit.
        QTest::newRow("answers 20 s late") << QStringList{"--answer-after-data", "20"};
        QTest::newRow("never answers") << QStringList{"--never-answer-data"};
    }
    void theTimeLimitHoldsAndASilentServerMayHaveTheMessage() {
        QFETCH(QStringList, peer);
        SmtpPeerProcess server;
        QVERIFY(server.start(peer));
        KeywordReport::Account account = accountFor(server.port());
        account.timeoutMs = 1500;
        QElapsedTimer clock;
        clock.start();
        const KeywordReport::Outcome sent = KeywordReport::send(account, QStringLiteral("abc"));
        // The whole send, not each step, stays within the limit: 1.5 s plus margin.
        QVERIFY2(clock.elapsed() < 3500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(sent.delivery == Delivery::MayHaveArrived, qPrintable(sent.detail));
        // The peer saw the "." that ends the data, which is why the outcome is MayHaveArrived
        // rather than Failed.
        QVERIFY(server.lines().contains("."));
    }

    // The send runs off the caller's thread; a report object gone before it ends is fine.
    void backgroundSendReportsOnTheCallersThread() {
        platform::Config config;
        config.mailServer = QStringLiteral("127.0.0.1");
        config.mailPort = plain_.port();
        config.mailFrom = kFrom;
        config.mailTo = kTo;
        config.mailPassword = kPassword;
        // sendInBackground builds its account from this config.
        platform::setConfig(config);
        const int before = int(plain_.messages().size());

        KeywordReport report;
        QSignalSpy finished(&report, &KeywordReport::finished);
        report.sendInBackground(QStringLiteral("async"));
        // Right after the call the send is still pending, so it did not run on this thread.
        QCOMPARE(report.pendingCount(), 1);
        QVERIFY(finished.wait(15000));
        // finished carries the keyword, then the Outcome.
        QCOMPARE(finished.first().at(0).toString(), QStringLiteral("async"));
        QCOMPARE(finished.first().at(1).value<KeywordReport::Outcome>().delivery, Delivery::Sent);
        QCOMPARE(report.pendingCount(), 0);

        auto* gone = new KeywordReport;
        gone->sendInBackground(QStringLiteral("orphan"));
        // The report is deleted while its send runs, yet the mail still arrives; before + 2 counts
        // both background mails.
        delete gone;
        QTRY_COMPARE_WITH_TIMEOUT(int(plain_.messages().size()), before + 2, 15000);
        // Waiting keeps the test running while the outcome of the deleted report comes in.
        QTest::qWait(200); // the dropped outcome is delivered to nobody
    }
};

QTEST_GUILESS_MAIN(TestKeywordReport)
#include "test_keywordreport.moc"
