#include "platform/BackgroundFetch.h"
#include "platform/Environment.h"
#include "support/HttpServerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// One fetch through fetchTextInBackground, waited for; std::nullopt when no answer came.
std::optional<platform::HttpTextResult> fetchAndWait(const QString& url, int timeoutMs = 5000) {
    QObject receiver;
    std::optional<platform::HttpTextResult> answer;
    platform::fetchTextInBackground(url, timeoutMs, &receiver,
                                    [&](const platform::HttpTextResult& r) { answer = r; });
    QElapsedTimer waited;
    waited.start();
    while (!answer && waited.elapsed() < timeoutMs + 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return answer;
}

// Where the fetches run: a program started for each (the test program itself), or, empty, a
// thread of this process.
void useHelper(const QString& program) {
    platform::environment().fetchHelper = program;
}

bool libcurlLoadedHere() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcurl");
}

} // namespace

class TestBackgroundFetch : public QObject {
    Q_OBJECT

    HttpServerProcess server;
    platform::ScopedEnvironment environment;

private slots:
    void initTestCase() { QVERIFY2(server.start(), qPrintable(server.errorString())); }
    void cleanup() { useHelper(QString()); }

    // Runs first: nothing has loaded the HTTP library into this process yet.
    void childLeavesHttpLibraryOut() {
        QVERIFY(!libcurlLoadedHere());
        useHelper(QCoreApplication::applicationFilePath());
        const std::optional<platform::HttpTextResult> r = fetchAndWait(server.url("/_/bytes/10"));
        QVERIFY(r && r->ok);
        QVERIFY(!libcurlLoadedHere());
    }

    // A fetch in a child process answers exactly as one on a thread: status, body to the byte,
    // completeness and error.
    void childAnswersAsThread_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("bodySize");
        QTest::newRow("body with every byte value")
            << server.url("/_/bytes/70000") << true << true << 200 << 70000;
        QTest::newRow("error page") << server.url("/_/status/404") << false << true << 404 << -1;
        QTest::newRow("cut off") << server.url("/_/cut/1000/600") << false << false << 200 << 600;
        QTest::newRow("empty") << server.url("/_/empty") << true << true << 200 << 0;
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:9/") << false << false << 0
                                 << 0;
    }
    void childAnswersAsThread() {
        QFETCH(QString, url);
        QFETCH(bool, ok);
        QFETCH(bool, complete);
        QFETCH(int, status);
        QFETCH(int, bodySize);
        const std::optional<platform::HttpTextResult> onThread = fetchAndWait(url);
        QVERIFY(onThread);
        useHelper(QCoreApplication::applicationFilePath());
        const std::optional<platform::HttpTextResult> inChild = fetchAndWait(url);
        QVERIFY(inChild);
        for (const platform::HttpTextResult& r : {*onThread, *inChild}) {
            QCOMPARE(r.ok, ok);
            QCOMPARE(r.complete, complete);
            QCOMPARE(r.status, status);
            if (bodySize >= 0)
                QCOMPARE(r.body.size(), bodySize);
            QCOMPARE(r.error.isEmpty(), ok);
        }
        QCOMPARE(inChild->body, onThread->body);
        QCOMPARE(inChild->error, onThread->error);
        if (bodySize == 70000)
            QCOMPARE(inChild->body.at(69999), char(69999 % 251));
    }

    // A helper that cannot start, or that hangs far past its time-out, still gives one answer:
    // a failure with a reason.
    void brokenHelperFails() {
        useHelper(QStringLiteral("/nonexistent/fetch-helper"));
        std::optional<platform::HttpTextResult> r = fetchAndWait(server.url("/_/bytes/10"));
        QVERIFY(r && !r->ok && !r->complete);
        QVERIFY(r->error.contains(QLatin1String("cannot start")));

        useHelper(QStringLiteral("/bin/sleep")); // "sleep --fetch-text ..." fails
        r = fetchAndWait(server.url("/_/bytes/10"));
        QVERIFY(r && !r->ok);
        QVERIFY(!r->error.isEmpty());
    }

    // An answer for a receiver that is gone goes nowhere, in either place.
    void goneReceiverGetsNothing() {
        for (const bool child : {false, true}) {
            useHelper(child ? QCoreApplication::applicationFilePath() : QString());
            int calls = 0;
            auto receiver = std::make_unique<QObject>();
            platform::fetchTextInBackground(server.url("/_/slow/1000?chunk=100&delay_ms=50"), 5000,
                                            receiver.get(),
                                            [&](const platform::HttpTextResult&) { ++calls; });
            receiver.reset();
            QObject witness; // a later fetch's answer shows the earlier one had its chance
            bool later = false;
            platform::fetchTextInBackground(server.url("/_/slow/1000?chunk=100&delay_ms=100"), 5000,
                                            &witness,
                                            [&](const platform::HttpTextResult&) { later = true; });
            QTRY_VERIFY_WITH_TIMEOUT(later, 15000);
            QCOMPARE(calls, 0);
        }
    }

    // The answer's form: whole answers come back as they were; anything else is no answer.
    void answerForm() {
        platform::HttpTextResult r;
        r.ok = false;
        r.complete = true;
        r.status = 503;
        r.error = QStringLiteral("HTTP status 503 \u9519\n");
        r.body = QByteArray("line\nfetch-answer 1 1 200 0 0\n\0end", 34);
        const QByteArray bytes = platform::encodeFetchAnswer(r);
        const std::optional<platform::HttpTextResult> back = platform::decodeFetchAnswer(bytes);
        QVERIFY(back);
        QCOMPARE(back->ok, r.ok);
        QCOMPARE(back->complete, r.complete);
        QCOMPARE(back->status, r.status);
        QCOMPARE(back->error, r.error);
        QCOMPARE(back->body, r.body);
        const QList<QByteArray> broken{
            bytes.chopped(1),
            bytes + 'x',
            QByteArray(),
            QByteArray("fetch-answer 1 1 200 0\n"),
            QByteArray("fetch-answer 2 1 200 0 0\n"),
            QByteArray("fetch-answer 1 1 200 -1 1\nx"),
            QByteArray("fetch-answer 1 1 200 9223372036854775807 9223372036854775807\nx"),
            QByteArray("other 1 1 200 0 0\n"),
        };
        for (const QByteArray& b : broken)
            QVERIFY2(!platform::decodeFetchAnswer(b), b.constData());
    }
};

// The test program is its own fetch helper, as the real program is.
int main(int argc, char** argv) {
    if (const std::optional<int> fetched = platform::answerFetchHelper(argc, argv))
        return *fetched;
    QCoreApplication app(argc, argv);
    TestBackgroundFetch test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_backgroundfetch.moc"
