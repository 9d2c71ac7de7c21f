// Times Downloader::download fetching one URL into a file, alone or as the update window
// runs it, with the window shown and taking every progress report.
//
//   bench_download URL OUTPUT_FILE MODE REPEATS
//
// MODE: none (a downloader without listeners), window (the update window's own downloader);
// diagnostic: nopump (no yielding to the event loop).
//
// Prints the best run as "mode=... bytes=N seconds=S mib_per_s=T".
#include "platform/CurlLibrary.h"
#include "platform/EventPump.h"
#include "update/Downloader.h"
#include "update/ui/UpdateWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <memory>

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

    std::unique_ptr<UpdateWindow> window;
    std::unique_ptr<Downloader> alone;
    Downloader* downloader = nullptr;
    if (mode == "window") {
        window = std::make_unique<UpdateWindow>();
        window->show();
        downloader = window->downloader;
    } else if (mode == "none" || mode == "nopump") {
        alone = std::make_unique<Downloader>();
        downloader = alone.get();
        if (mode == "nopump") // diagnostic: the download without yielding to the event loop
            platform::setEventPump([] {});
    } else {
        std::fprintf(stderr, "mode must be none, window or nopump\n");
        return 2;
    }

    // Loaded before the clock starts, as curl's own time excludes loading its library.
    if (!platform::curlLibrary()) {
        std::fprintf(stderr, "libcurl cannot be loaded\n");
        return 1;
    }

    double best = 1e9;
    int bytes = 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        bytes = downloader->download(url, output, 5000);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (downloader->lastOutcome() != Downloader::Outcome::Completed ||
            QFileInfo(output).size() != bytes) {
            std::fprintf(stderr, "download failed: %s\n", qPrintable(downloader->lastError()));
            return 1;
        }
        best = std::min(best, seconds);
    }
    if (window) {
        // The window must have kept up: its progress block ends at the whole file.
        QCoreApplication::processEvents();
        const QString shown = window->progressLabel->text();
        if (!shown.contains(QStringLiteral("100.0 %")) ||
            !shown.contains(QString::number(bytes / 1024))) {
            std::fprintf(stderr, "the window shows %s\n", qPrintable(shown));
            return 1;
        }
    }
    std::printf("mode=%s bytes=%d seconds=%.4f mib_per_s=%.1f\n", mode.constData(), bytes, best,
                bytes / 1048576.0 / best);
    return 0;
}
