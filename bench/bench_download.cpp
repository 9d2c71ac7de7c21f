// Times Downloader::download fetching one URL into a file, without listeners or with the
// update window's formatting of its three progress lines for every chunk.
//
//   bench_download URL OUTPUT_FILE MODE REPEATS
//
// MODE: none, listener (the window's own formatting); diagnostics: nopump (no yielding to
// the event loop), listeneronly (the listener's events for 64 MiB without a transfer).
//
// Prints the best run as "mode=... bytes=N seconds=S mib_per_s=T".
#include "platform/EventPump.h"
#include "update/Downloader.h"
#include "update/ProgressBlockFormatter.h"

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
    qint64 formatted = 0;
    ProgressBlockFormatter lines; // what the update window writes for every chunk
    if (mode == "listener" || mode == "listeneronly") {
        QObject::connect(&downloader, &Downloader::progressed,
                         [&](const QString&, int done, int size, int speed) {
                             formatted += lines.format(done, size, speed).size();
                         });
    } else if (mode == "nopump") {
        // Diagnostic only: what the download costs without yielding to the event loop.
        platform::setEventPump([] {});
    } else if (mode != "none") {
        std::fprintf(stderr, "mode must be none, listener, nopump or listeneronly\n");
        return 2;
    }

    if (mode == "listeneronly") {
        // Diagnostic: the listener's share, the same events without a transfer.
        QElapsedTimer timer;
        timer.start();
        const int size = 64 << 20;
        for (int done = 512; done <= size; done += 512)
            emit downloader.progressed(url, done, size, 1025 + done % 7);
        std::printf("mode=%s events=%d seconds=%.4f\n", mode.constData(), size / 512,
                    timer.nsecsElapsed() / 1e9);
        return formatted < 0;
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
