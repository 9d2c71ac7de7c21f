#include "platform/HttpReader.h"
#include "support/HttpServerProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

namespace {

struct ReadResult {
    QByteArray body;
    qint64 last = 0; // 0: the body ended whole; -1: the transfer broke
};

ReadResult readToEnd(platform::HttpReader& reader) {
    ReadResult out;
    char buffer[512];
    for (;;) {
        out.last = reader.read(buffer, sizeof buffer);
        if (out.last <= 0)
            return out;
        out.body.append(buffer, out.last);
    }
}

} // namespace

class TestHttpReader : public QObject {
    Q_OBJECT

    HttpServerProcess server;

private slots:
    void initTestCase() { QVERIFY2(server.start(), qPrintable(server.errorString())); }

    // Status and length are the ones the transfer itself went by; a length that is not a
    // plain number, or lengths that disagree, make the response unusable.
    void statusAndLength_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<qint64>("last");

        QTest::newRow("status-like header line on a 404")
            << "/_/fakestatus" << true << 404 << qint64(78) << 78 << qint64(0);
        QTest::newRow("plain length")
            << "/_/length?value=1000&send=1000" << true << 200 << qint64(1000) << 1000 << qint64(0);
        QTest::newRow("length with spaces around") << "/_/length?value=%201000%20&send=1000" << true
                                                   << 200 << qint64(1000) << 1000 << qint64(0);
        QTest::newRow("same length twice") << "/_/length?value=1000&value=1000&send=1000" << true
                                           << 200 << qint64(1000) << 1000 << qint64(0);
        QTest::newRow("no length, body until close")
            << "/_/nolength/700" << true << 200 << qint64(-1) << 700 << qint64(0);
        QTest::newRow("body shorter than announced")
            << "/_/cut/1000/600" << true << 200 << qint64(1000) << 600 << qint64(-1);
        QTest::newRow("exponent") << "/_/length?value=1e3&send=1000" << false << 0 << qint64(-1)
                                  << 0 << qint64(-1);
        QTest::newRow("20 digits, body cut") << "/_/length?value=99999999999999999999&send=600"
                                             << false << 0 << qint64(-1) << 0 << qint64(-1);
        QTest::newRow("two different lengths") << "/_/length?value=1000&value=600&send=1000"
                                               << false << 0 << qint64(-1) << 0 << qint64(-1);
        QTest::newRow("plus sign")
            << "/_/length?value=%2B1000&send=1000" << false << 0 << qint64(-1) << 0 << qint64(-1);
        QTest::newRow("folded continuation") << "/_/length?value=1000&fold=5&send=1000" << false
                                             << 0 << qint64(-1) << 0 << qint64(-1);
    }

    void statusAndLength() {
        QFETCH(QString, path);
        QFETCH(bool, opens);
        QFETCH(int, status);
        QFETCH(qint64, length);
        QFETCH(int, bodySize);
        QFETCH(qint64, last);

        platform::HttpReader reader;
        QCOMPARE(reader.open(server.url(path)), opens);
        QCOMPARE(reader.statusCode(), status);
        QCOMPARE(reader.contentLength(), length);
        if (!opens) {
            QVERIFY2(reader.errorString().contains(QStringLiteral("length")),
                     qPrintable(reader.errorString()));
            QCOMPARE(reader.read(nullptr, 512), qint64(-1));
            return;
        }
        const ReadResult result = readToEnd(reader);
        QCOMPARE(result.body.size(), bodySize);
        QCOMPARE(result.last, last);
    }

    // A head that never ends is given up after its bounded time, and the waiting caller
    // gets its turns meanwhile.
    void endlessHeadIsGivenUp() {
        platform::HttpReader::Options options;
        options.headTimeoutMs = 600;
        platform::HttpReader reader(options);
        QElapsedTimer clock;
        qint64 lastTurn = 0, longestGap = 0;
        reader.setWaitHandler([&] {
            longestGap = std::max(longestGap, clock.elapsed() - lastTurn);
            lastTurn = clock.elapsed();
            return true;
        });
        clock.start();
        QVERIFY(!reader.open(server.url("/_/slowhead/100?delay_ms=100")));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!reader.errorString().isEmpty());
        QVERIFY(lastTurn > 0);
        QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));
    }

    // A body that keeps trickling below the minimum rate fails, although bytes keep coming.
    void tricklingBodyIsAStall() {
        platform::HttpReader::Options options;
        options.stallTimeoutMs = 500;
        platform::HttpReader reader(options);
        QVERIFY(reader.open(server.url("/_/trickle/300?delay_ms=20")));
        QElapsedTimer clock;
        clock.start();
        const ReadResult result = readToEnd(reader);
        QCOMPARE(result.last, qint64(-1));
        QVERIFY(result.body.size() < 300);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // receive() hands the body over as it arrives: after a read() of its start, to the last
    // byte of a whole body (larger than the reader's buffer), or up to where it broke off.
    void receiveHandsTheBodyOver_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("readFirst");
        QTest::addColumn<int>("expected");
        QTest::addColumn<qint64>("last");
        QTest::newRow("whole, after a read") << "/_/bytes/3000000" << 100 << 3000000 << qint64(0);
        QTest::newRow("whole, from the start") << "/_/bytes/1000" << 0 << 1000 << qint64(0);
        QTest::newRow("cut short") << "/_/cut/100000/60000" << 0 << 60000 << qint64(-1);
    }

    void receiveHandsTheBodyOver() {
        QFETCH(QString, path);
        QFETCH(int, readFirst);
        QFETCH(int, expected);
        QFETCH(qint64, last);
        platform::HttpReader reader;
        QVERIFY(reader.open(server.url(path)));
        QByteArray body(readFirst, Qt::Uninitialized);
        if (readFirst > 0)
            QCOMPARE(reader.read(body.data(), readFirst), qint64(readFirst));
        const platform::HttpReader::Sink sink = [&body](const char* data, qint64 size) {
            body.append(data, size);
            return true;
        };
        qint64 got = 0;
        while ((got = reader.receive(sink)) > 0) {
        }
        QCOMPARE(got, last);
        QCOMPARE(body.size(), expected);
        for (int i = 0; i < body.size(); ++i)
            if (body[i] != char(i % 251))
                QFAIL(qPrintable(QStringLiteral("byte %1 differs").arg(i)));
    }

    // A sink that refuses a piece ends the transfer: nothing more is handed over.
    void refusingSinkEndsTheTransfer() {
        platform::HttpReader reader;
        QVERIFY(reader.open(server.url("/_/bytes/3000000")));
        int calls = 0;
        const platform::HttpReader::Sink refuse = [&calls](const char*, qint64) {
            ++calls;
            return false;
        };
        qint64 got = 0;
        while ((got = reader.receive(refuse)) > 0) {
        }
        QCOMPARE(got, qint64(-1));
        QCOMPARE(calls, 1);
        QCOMPARE(reader.receive(refuse), qint64(-1));
        QCOMPARE(calls, 1);
    }

    // A waiting read or open gives up at once when its caller says so, leaving the reader
    // able to close; the transfer is not reported as a failure of the server.
    void waitHandlerEndsTheWait() {
        platform::HttpReader reader;
        QElapsedTimer clock;
        clock.start();
        reader.setWaitHandler([&] { return clock.elapsed() < 200; });
        QVERIFY(reader.open(server.url("/_/trickle/1000?delay_ms=100")));
        clock.restart();
        char buffer[512];
        QCOMPARE(reader.read(buffer, sizeof buffer), platform::HttpReader::Interrupted);
        QVERIFY(reader.wasInterrupted());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        reader.close();
        QVERIFY(!reader.isOpen());

        reader.setWaitHandler([] { return false; });
        clock.restart();
        QVERIFY(!reader.open(server.url("/_/slowhead/100?delay_ms=100")));
        QVERIFY(reader.wasInterrupted());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // libcurl is opened only when a transfer needs it; a damaged one (here a library of that
    // name without its functions, found first on the library path) makes every reader say
    // why, in a child process so this one keeps its real libcurl.
    void unusableLibcurlIsReported() {
        if (qEnvironmentVariableIsSet("ORVALIN_BROKEN_CURL_CHILD")) {
            platform::HttpReader reader;
            QVERIFY(!reader.isValid());
            QVERIFY(!reader.open(server.url("/_/bytes/10")));
            QVERIFY2(reader.errorString().contains(QStringLiteral("libcurl.so.4 lacks curl_")),
                     qPrintable(reader.errorString()));
            QCOMPARE(reader.read(nullptr, 0), qint64(-1));
            return;
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVALIN_BROKEN_CURL_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                           qEnvironmentVariable("ORVALIN_BINARY_DIR") +
                               QStringLiteral("/tests/broken-curl"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("unusableLibcurlIsReported")});
        QVERIFY(child.waitForFinished(30000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        QVERIFY2(output.contains("PASS   : TestHttpReader::unusableLibcurlIsReported"),
                 output.constData());
    }
};

QTEST_MAIN(TestHttpReader)
#include "test_httpreader.moc"
