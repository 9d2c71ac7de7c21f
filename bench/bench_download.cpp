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
        // Painted once, as a user sees it before pressing the start button.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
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
    qint64 bytes = 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        const Downloader::Result result = downloader->download(url, output);
        const double seconds = timer.nsecsElapsed() / 1e9;
        bytes = result.bytes;
        if (!result.completed() || QFileInfo(output).size() != bytes) {
            std::fprintf(stderr, "download failed: %s\n", qPrintable(result.error));
            return 1;
        }
        best = std::min(best, seconds);
    }
    if (window) {
        // The window must have kept up: within a moment its progress block shows the whole
        // file.
        const QString whole = QStringLiteral("下载大小： %1\r\n").arg(bytes / 1024.0, 0, 'g', 15);
        QElapsedTimer wait;
        wait.start();
        while (!window->progressLabel->text().contains(whole) && wait.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!window->progressLabel->text().contains(whole)) {
            std::fprintf(stderr, "the window shows %s\n",
                         qPrintable(window->progressLabel->text()));
            return 1;
        }
    }
    std::printf("mode=%s bytes=%lld seconds=%.4f mib_per_s=%.1f\n", mode.constData(), bytes, best,
                bytes / 1048576.0 / best);
    return 0;
}
