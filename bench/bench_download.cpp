// Times Downloader::download fetching one URL into a file, without listeners or with a
// listener that formats a progress line for every chunk, as a download window does.
//
//   bench_download URL OUTPUT_FILE MODE REPEATS
//
// MODE: none, listener; diagnostics: nopump (no yielding), throttled (yield at most once
// per millisecond).
//
// Prints the best run as "mode=... bytes=N seconds=S mib_per_s=T".
#include "platform/EventPump.h"
#include "update/Downloader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s URL OUTPUT_FILE MODE REPEATS\n", argv[0]);
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QByteArray mode = argv[3];
    const int repeats = std::max(1, atoi(argv[4]));

    Downloader downloader;
    QString progressText;
    qint64 formatted = 0;
    if (mode == "listener") {
        QObject::connect(
            &downloader, &Downloader::progressed,
            [&](const QString&, int done, int size, int speed) {
                const int percent = size > 0 ? int(qint64(done) * 100 / size) : 0;
                // One pass over the pattern, as a window filling a label.
                progressText = QStringLiteral("已下载 %1 KB / %2 KB（%3%），速度 %4 KB/s")
                                   .arg(QString::number(done / 1024), QString::number(size / 1024),
                                        QString::number(percent), QString::number(speed / 1024));
                formatted += progressText.size();
            });
    } else if (mode == "nopump") {
        // Diagnostic only: what the download costs without yielding to the event loop.
        platform::setEventPump([] {});
    } else if (mode == "throttled") {
        // Diagnostic only: a pump that runs the event loop at most once per millisecond.
        static QElapsedTimer sinceLast;
        sinceLast.start();
        platform::setEventPump([] {
            if (sinceLast.nsecsElapsed() >= 1000000) {
                QCoreApplication::processEvents();
                sinceLast.restart();
            }
        });
    } else if (mode != "none") {
        std::fprintf(stderr, "mode must be none, listener, nopump or throttled\n");
        return 2;
    }

    double best = 1e9;
    int bytes = 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        bytes = downloader.download(url, output, 5000);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (downloader.lastOutcome() != Downloader::Outcome::Completed ||
            QFileInfo(output).size() != bytes) {
            std::fprintf(stderr, "download failed: %s\n", qPrintable(downloader.lastError()));
            return 1;
        }
        best = std::min(best, seconds);
    }
    std::printf("mode=%s bytes=%d seconds=%.4f mib_per_s=%.1f\n", mode.constData(), bytes, best,
                bytes / 1048576.0 / best);
    return formatted < 0; // keeps the formatting from being optimised away
}
