#include "platform/Environment.h"
#include "platform/EventPump.h"
#include "support/FileSizeLimit.h"
#include "support/HttpServerProcess.h"
#include "support/TestFiles.h"
#include "update/Downloader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

QByteArray pattern(int count, int offset = 0) {
    QByteArray out(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        out[i] = char((i + offset) % 251);
    return out;
}

// Everything a download told its listeners.
struct Recorder {
    QList<int> statuses;
    QList<int> downloaded;
    QList<int> sizes;
    QList<int> speeds;
    QStringList urls;

    explicit Recorder(Downloader& dl) {
        QObject::connect(&dl, &Downloader::statusChanged, [this](int s) { statuses << s; });
        QObject::connect(&dl, &Downloader::progressed,
                         [this](const QString& url, int done, int size, int speed) {
                             urls << url;
                             downloaded << done;
                             sizes << size;
                             speeds << speed;
                             statuses << 0; // marks where progress came among the statuses
                         });
    }
};

} // namespace

class TestDownload : public QObject {
    Q_OBJECT

    HttpServerProcess server;
    QTemporaryDir dir;
    QString target;
    const QByteArray oldContent = QByteArray(2000, 'o');

    QStringList strayFiles() const {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("target.exe"));
        return names;
    }

    // The downloads run here as they would under a window's long operation.
    platform::YieldPermit yielding_;

private slots:
    void initTestCase() { QVERIFY2(server.start(), qPrintable(server.errorString())); }

    void init() {
        target = dir.filePath(QStringLiteral("target.exe"));
        QFile::remove(target); // a link left by an earlier test would lead the write elsewhere
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(oldContent);
    }

    void download_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<int>>("events"); // statuses, 0 for each progress event
        QTest::addColumn<QList<int>>("downloaded");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("fileAfter"); // empty: the old content stays

        const QByteArray keep;
        QTest::newRow("1000 bytes in 512 + 488")
            << "/_/bytes/1000" << QList<int>{1, 2, 3, 4, 0, 0, 9, 6} << QList<int>{512, 1000}
            << 1000 << 1000 << pattern(1000);
        QTest::newRow("empty body") << "/_/empty" << QList<int>{1, 2, 3, 4, 9, 6} << QList<int>{}
                                    << 0 << 0 << QByteArray("");
        QTest::newRow("no Content-Length")
            << "/_/nolength/1000" << QList<int>{1, 2, 3, 4, 0, 0, 9, 6} << QList<int>{512, 1000}
            << 0 << 1000 << pattern(1000);
        QTest::newRow("redirect followed")
            << "/_/redirect?to=/_/bytes/700" << QList<int>{1, 2, 3, 4, 0, 0, 9, 6}
            << QList<int>{512, 700} << 700 << 700 << pattern(700);
        // Faults: the events are as for any body, but the target keeps its content.
        QTest::newRow("404 error page") << "/_/status/404" << QList<int>{1, 2, 3, 4, 0, 9, 6}
                                        << QList<int>{78} << 78 << 0 << keep;
        QTest::newRow("body cut short") << "/_/cut/1000/600" << QList<int>{1, 2, 3, 4, 0, 0, 9, 6}
                                        << QList<int>{512, 600} << 1000 << 0 << keep;
        QTest::newRow("server stalls") << "/_/stall/1000/600" << QList<int>{1, 2, 3, 4, 0, 0, 9, 6}
                                       << QList<int>{512, 600} << 1000 << 0 << keep;
        QTest::newRow("status-like header line on a 404")
            << "/_/fakestatus" << QList<int>{1, 2, 3, 4, 0, 9, 6} << QList<int>{78} << 78 << 0
            << keep;
        // A length the body cannot be held to fails the request before anything is written.
        QTest::newRow("length with an exponent")
            << "/_/length?value=1e3&send=1000" << QList<int>{1, 2, 8, 6} << QList<int>{} << 0 << 0
            << keep;
        // Only "200 OK" carries the whole file.
        QTest::newRow("206 Partial Content")
            << "/_/partial/200000/1000" << QList<int>{1, 2, 3, 4, 0, 0, 9, 6}
            << QList<int>{512, 1000} << 1000 << 0 << keep;
        // A coded body is not the file: refused before anything is written.
        QTest::newRow("gzip body nobody asked for")
            << "/_/gzip/100000" << QList<int>{1, 2, 3, 8, 6} << QList<int>{} << 0 << 0 << keep;
        QTest::newRow("20-digit length, body cut")
            << "/_/length?value=99999999999999999999&send=600" << QList<int>{1, 2, 8, 6}
            << QList<int>{} << 0 << 0 << keep;
    }

    void download() {
        QFETCH(QString, path);
        QFETCH(QList<int>, events);
        QFETCH(QList<int>, downloaded);
        QFETCH(int, fileSize);
        QFETCH(int, result);
        QFETCH(QByteArray, fileAfter);

        Downloader dl;
        platform::HttpReader::Options options;
        options.stallTimeoutMs = 1500; // long enough for a busy machine, short for the stall row
        dl.setTransferOptions(options);
        Recorder rec(dl);
        const QString url = server.url(path);

        const Downloader::Result got = dl.download(url, target);
        QCOMPARE(got.bytes, qint64(result));
        QCOMPARE(rec.statuses, events);
        QCOMPARE(rec.downloaded, downloaded);
        for (int size : rec.sizes)
            QCOMPARE(size, fileSize);
        for (const QString& u : rec.urls)
            QCOMPARE(u, url);
        QCOMPARE(fileBytes(target), fileAfter.isNull() ? oldContent : fileAfter);
        QCOMPARE(got.outcome,
                 fileAfter.isNull() ? Downloader::Outcome::Failed : Downloader::Outcome::Completed);
        QVERIFY2(strayFiles().isEmpty(), qPrintable(strayFiles().join(' ')));
    }

    void unreachableHostTouchesNoFile() {
        HttpServerProcess gone;
        QVERIFY(gone.start());
        const QString url = gone.url(QStringLiteral("/_/bytes/10"));
        gone.stop(); // the port is now closed: the connection is refused

        Downloader dl;
        Recorder rec(dl);
        const Downloader::Result got = dl.download(url, target);
        QCOMPARE(got.bytes, qint64(0));
        QCOMPARE(rec.statuses, (QList<int>{1, 2, 8, 6}));
        QCOMPARE(fileBytes(target), oldContent);
        QVERIFY(!got.error.isEmpty());
    }

    void worksWithoutListenersAndWithMany() {
        Downloader silent;
        QCOMPARE(silent.download(server.url("/_/bytes/1500"), target).bytes, qint64(1500));
        QCOMPARE(fileBytes(target), pattern(1500));

        Downloader dl;
        Recorder first(dl), second(dl);
        QCOMPARE(dl.download(server.url("/_/bytes/600"), target).bytes, qint64(600));
        QCOMPARE(first.statuses, second.statuses);
        QCOMPARE(second.downloaded, (QList<int>{512, 600}));
    }

    void largeBodyArrivesWholeInFullChunks() {
        // Several times the reader's buffer, so receiving is held back and resumed.
        const int size = 3'000'000;
        Downloader dl;
        int events = 0;
        bool allFull = true;
        connect(&dl, &Downloader::progressed, [&](const QString&, int done, int, int) {
            ++events;
            allFull = allFull && (done % 512 == 0 || done == size);
        });
        QCOMPARE(dl.download(server.url("/_/bytes/3000000"), target).bytes, qint64(size));
        QCOMPARE(events, (size + 511) / 512);
        QVERIFY(allFull);
        QVERIFY(fileBytes(target) == pattern(size));
    }

    void slowListenerIsNoServerStall() {
        // A handler that keeps the thread longer than the stall time-out (a modal box
        // opened during the download) must not count against the server: here the next
        // piece comes 100 ms after the handler returns, well within the time-out.
        Downloader dl;
        platform::HttpReader::Options options;
        options.stallTimeoutMs = 400;
        dl.setTransferOptions(options);
        connect(&dl, &Downloader::progressed, [](const QString&, int done, int, int) {
            if (done == 512)
                QThread::msleep(600);
        });
        QCOMPARE(dl.download(server.url("/_/slow/1024?chunk=512&delay_ms=700"), target).bytes,
                 1024);
        QCOMPARE(fileBytes(target), pattern(1024));
    }

    void stopFromListenerEndsAfterCurrentChunk() {
        Downloader dl;
        Recorder rec(dl);
        connect(&dl, &Downloader::progressed, [&dl](const QString&, int done, int, int) {
            if (done == 1024)
                dl.stop();
        });
        const Downloader::Result got = dl.download(server.url("/_/bytes/4096"), target);
        QCOMPARE(got.bytes, qint64(0));
        QCOMPARE(rec.statuses, (QList<int>{1, 2, 3, 4, 0, 0, 5, 6}));
        QCOMPARE(got.outcome, Downloader::Outcome::Stopped);
        QCOMPARE(fileBytes(target), oldContent); // a partial body never replaces the file
        QVERIFY(strayFiles().isEmpty());
    }

    void stopFromEventLoopDuringSlowBody() {
        // The stop arrives through a timer, which only runs because the download yields.
        Downloader dl;
        Recorder rec(dl);
        QTimer::singleShot(150, &dl, [&dl] { dl.stop(); });
        const Downloader::Result got =
            dl.download(server.url("/_/slow/20480?chunk=512&delay_ms=50"), target);
        QCOMPARE(got.bytes, qint64(0));
        QCOMPARE(got.outcome, Downloader::Outcome::Stopped);
        QVERIFY(!rec.downloaded.isEmpty() && rec.downloaded.last() < 20480);
        for (int done : rec.downloaded)
            QCOMPARE(done % 512, 0);
        QCOMPARE(rec.statuses.mid(rec.statuses.size() - 2), (QList<int>{5, 6}));
        QCOMPARE(fileBytes(target), oldContent);
    }

    void stopWhileIdleEndsNextDownloadAfterFirstChunk() {
        Downloader dl;
        Recorder rec(dl);
        dl.stop();
        const Downloader::Result got = dl.download(server.url("/_/bytes/1000"), target);
        QCOMPARE(got.bytes, qint64(0));
        QCOMPARE(rec.statuses, (QList<int>{1, 2, 3, 4, 0, 5, 6}));
        QCOMPARE(rec.downloaded, QList<int>{512});
        QCOMPARE(got.outcome, Downloader::Outcome::Stopped);
        QCOMPARE(fileBytes(target), oldContent);

        rec.statuses.clear();
        QCOMPARE(dl.download(server.url("/_/bytes/1000"), target).bytes,
                 qint64(1000)); // stop consumed
        QCOMPARE(rec.statuses, (QList<int>{1, 2, 3, 4, 0, 0, 9, 6}));
        QCOMPARE(fileBytes(target), pattern(1000));
    }

    // A stop that arrives while the last chunk is handed on belongs to that download, also
    // when its body has ended and there is nothing left to stop: the next download is whole.
    void stopAtTheEndIsSpentOnThatDownload() {
        Downloader dl;
        bool lastChunk = false, stopped = false;
        connect(&dl, &Downloader::progressed,
                [&](const QString&, int done) { lastChunk = done == 1000; });
        // The turn of the event loop after the last chunk is where the user's stop lands.
        platform::ScopedEnvironment environment(platform::environment());
        environment->eventPump = [&] {
            if (lastChunk && !stopped) {
                stopped = true;
                dl.stop();
            }
        };
        const Downloader::Result first = dl.download(server.url("/_/bytes/1000"), target);
        environment->eventPump = {};
        QVERIFY(stopped);
        QVERIFY(first.outcome == Downloader::Outcome::Completed ||
                first.outcome == Downloader::Outcome::Stopped);
        const Downloader::Result next = dl.download(server.url("/_/bytes/1500"), target);
        QCOMPARE(next.bytes, qint64(1500));
        QCOMPARE(next.outcome, Downloader::Outcome::Completed);
    }

    // A server trickling its body (a byte every 100 ms: 51 s for the first chunk) or its
    // head: the window must keep turning meanwhile, and a stop must end the wait at once.
    void stopWhileTheServerTricklesEndsTheWait_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<int>>("events");
        QTest::newRow("body") << "/_/trickle/1000?delay_ms=100" << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("head") << "/_/slowhead/200?delay_ms=100" << QList<int>{1, 2, 5, 6};
    }

    void stopWhileTheServerTricklesEndsTheWait() {
        QFETCH(QString, path);
        QFETCH(QList<int>, events);
        Downloader dl;
        Recorder rec(dl);
        QElapsedTimer clock;
        qint64 lastTick = 0, longestGap = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        });
        ticker.start(10);
        QTimer::singleShot(300, &dl, [&dl] { dl.stop(); });
        clock.start();
        const Downloader::Result got = dl.download(server.url(path), target);
        QCOMPARE(got.bytes, qint64(0));
        const qint64 took = clock.elapsed();
        QVERIFY2(took < 2000, qPrintable(QString::number(took)));
        QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));
        QCOMPARE(rec.statuses, events);
        QCOMPARE(got.outcome, Downloader::Outcome::Stopped);
        QCOMPARE(fileBytes(target), oldContent);
        QVERIFY2(strayFiles().isEmpty(), qPrintable(strayFiles().join(' ')));
    }

    // The target name is replaced, link or not: a link planted there does not lead the
    // download into the file it points to.
    void linkAtTheTargetIsReplacedNotWrittenThrough() {
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        writeFileBytes(victim, "keep me");
        QFile::remove(target);
        QVERIFY(QFile::link(victim, target));

        Downloader dl;
        QCOMPARE(dl.download(server.url("/_/bytes/1000"), target).bytes, qint64(1000));
        QVERIFY(!QFileInfo(target).isSymLink());
        QCOMPARE(fileBytes(target), pattern(1000));
        QCOMPARE(fileBytes(victim), QByteArray("keep me"));
        QVERIFY2(strayFiles().isEmpty(), qPrintable(strayFiles().join(' ')));
    }

    void unwritableLocalFileIsAnErrorAndClosesEverything() {
        Downloader dl;
        Recorder rec(dl);
        const QString bad = dir.filePath(QStringLiteral("no-such-folder/file.exe"));
        const Downloader::Result got = dl.download(server.url("/_/bytes/1000"), bad);
        QCOMPARE(got.bytes, qint64(0));
        QCOMPARE(got.outcome, Downloader::Outcome::LocalFileError);
        QVERIFY(got.error.contains(bad));
        QCOMPARE(rec.statuses, (QList<int>{1, 2, 3, 4, 10})); // told, and no "finished"

        QCOMPARE(dl.download(server.url("/_/bytes/1000"), target).bytes,
                 qint64(1000)); // instance usable
    }

    void fullDiskIsAnErrorAndKeepsTheTarget_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("fails when the last bytes are written out") << 3000;
        QTest::newRow("fails during the transfer") << 100000;
    }

    void fullDiskIsAnErrorAndKeepsTheTarget() {
        QFETCH(int, size);
        Downloader dl;
        Recorder rec(dl);
        Downloader::Result got;
        {
            FileSizeLimit full(1000);
            got = dl.download(server.url("/_/bytes/" + QString::number(size)), target);
        }
        QCOMPARE(got.bytes, qint64(0));
        QCOMPARE(got.outcome, Downloader::Outcome::LocalFileError);
        QCOMPARE(rec.statuses.last(), int(Downloader::WriteFailed));
        QCOMPARE(fileBytes(target), oldContent);
        QVERIFY2(strayFiles().isEmpty(), qPrintable(strayFiles().join(' ')));
    }

    // A limited download stops receiving at its limit: a body announced larger is refused
    // before it is read, one without a length is cut off there; a body of exactly the limit
    // is taken.
    void sizeLimit_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("result");
        QTest::newRow("announced larger") << "/_/bytes/3000000" << 0;
        QTest::newRow("no length, larger") << "/_/nolength/3000000" << 0;
        QTest::newRow("exactly the limit") << "/_/bytes/1048576" << 1048576;
    }
    void sizeLimit() {
        QFETCH(QString, path);
        QFETCH(int, result);
        Downloader dl;
        Recorder rec(dl);
        Downloader::Requirements limit;
        limit.maxBytes = 1048576;
        const Downloader::Result got = dl.download(server.url(path), target, limit);
        QCOMPARE(got.bytes, qint64(result));
        QCOMPARE(got.outcome,
                 result ? Downloader::Outcome::Completed : Downloader::Outcome::Failed);
        QVERIFY(rec.downloaded.isEmpty() || rec.downloaded.last() <= limit.maxBytes);
        QCOMPARE(fileBytes(target).size(), result ? result : oldContent.size());
        QVERIFY2(strayFiles().isEmpty(), qPrintable(strayFiles().join(' ')));
    }

    void speedRule_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("speed");
        QTest::newRow("under a second") << qint64(5000) << 100.0 << 100.4 << 1025;
        QTest::newRow("half a second rounds to 0") << qint64(5000) << 100.0 << 100.5 << 1025;
        QTest::newRow("1.5 s rounds to 2") << qint64(3000) << 100.0 << 101.5 << 1500;
        QTest::newRow("2.5 s rounds to 2") << qint64(3000) << 100.0 << 102.5 << 1500;
        QTest::newRow("speed 2.5 rounds to 2") << qint64(5) << 100.0 << 102.0 << 2;
        QTest::newRow("speed 1.5 rounds to 2") << qint64(3) << 100.0 << 102.0 << 2;
        QTest::newRow("past midnight") << qint64(90000) << 86399.0 << 3.0 << 1025;
    }

    void speedRule() {
        QFETCH(qint64, total);
        QFETCH(double, start);
        QFETCH(double, now);
        QFETCH(int, speed);
        QCOMPARE(Downloader::speedFor(total, start, now), speed);
    }

    void speedUsesRoundedStartAndInjectedClock() {
        // Start 10.5 rounds (half to even) to 10; chunks at 11.6 (elapsed 2) and 12.4
        // (elapsed 2). A second download starts just before midnight.
        QList<double> ticks{10.5, 11.6, 12.4, 86399.6, 0.2, 0.9};
        Downloader dl;
        dl.setClock([&ticks] { return ticks.takeFirst(); });
        Recorder rec(dl);
        QVERIFY(dl.download(server.url("/_/bytes/1000"), target).completed());
        QCOMPARE(rec.speeds, (QList<int>{256, 500}));
        rec.speeds.clear();
        QVERIFY(dl.download(server.url("/_/bytes/1000"), target).completed());
        QCOMPARE(rec.speeds, (QList<int>{1025, 1025}));
    }

    void lengthHeaderText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("digits") << QByteArray("1000") << 1000;
        QTest::newRow("not a number") << QByteArray("12ab") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("beyond 32 bits") << QByteArray("4294967296") << 0;
    }

    void lengthHeaderText() {
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        QCOMPARE(Downloader::lengthFromHeader(text), length);
    }
};

QTEST_MAIN(TestDownload)
#include "test_download.moc"
