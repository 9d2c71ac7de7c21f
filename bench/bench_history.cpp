// Times the interception history with a million records (about 60 MB): reading it, deleting
// one record (a full rewrite), and the same through the history window, with the longest
// pause of the window's event loop meanwhile.
//
//   bench_history [RECORDS]
//
// Prints one line per figure: "load_ms=" (read and split; records are decoded only when
// shown), "decode_all_ms=" (what decoding every record would add), "delete_ms=",
// "window_open_ms=", "window_delete_ms=" (each with the longest pause of the window's event loop
// meanwhile), and for comparison "idle_ui_stall_ms=" (the event loop doing nothing) and
// "bare_thread_ui_stall_ms=" (a rewrite on a bare thread, no window).
#include "keywords/HistoryFile.h"
#include "keywords/ui/HistoryWindow.h"
#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "shell/Navigator.h"
#include "shell/ui/WindowRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Watches the event loop: the longest gap between ticks of a 5 ms timer.
class StallMeter : public QObject {
public:
    StallMeter() {
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start(5);
        m_clock.start();
    }
    qint64 longestMs() const { return m_longest; }
    void reset() {
        m_longest = 0;
        m_clock.restart();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

void waitSettled(HistoryWindow& window) {
    if (!window.isBusy())
        return;
    QEventLoop loop;
    QObject::connect(&window, &HistoryWindow::settled, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;

    QTemporaryDir dir;
    platform::setAppDir(dir.path());
    const QString path = HistoryFile::path();
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray site = platform::toAnsi(QStringLiteral(" 拦截 关键词 "));
        for (int i = 0; i < count; ++i)
            file.write("2026-12-12 08:" + QByteArray::number(i % 60).rightJustified(2, '0') +
                       ":00" + site + "http://blocked-" + QByteArray::number(i) +
                       ".example/page.htm\r\n");
        std::printf("records=%d bytes=%lld\n", count, static_cast<long long>(file.size()));
    }

    QElapsedTimer clock;
    clock.start();
    const HistoryFile::SnapshotPtr shown = HistoryFile::read(path).snapshot;
    std::printf("load_ms=%lld\n", static_cast<long long>(clock.elapsed()));
    clock.restart();
    const QStringList decoded = shown->records();
    std::printf("decode_all_ms=%lld\n", static_cast<long long>(clock.elapsed()));
    clock.restart();
    const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(path, shown, count / 2);
    std::printf("delete_ms=%lld ok=%d\n", static_cast<long long>(clock.elapsed()),
                int(rewrite.result.ok()));

    Navigator::setAction(Destination::Main, [] {});
    {
        // The yardstick: the longest pause of an idle event loop on this machine right now.
        StallMeter idle;
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        std::printf("idle_ui_stall_ms=%lld\n", static_cast<long long>(idle.longestMs()));
    }
    {
        // The second yardstick: the same rewrite on a bare thread beside an event loop.
        StallMeter bare;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            HistoryFile::removeRows(path, rewrite.snapshot, 10);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        worker.join();
        std::printf("bare_thread_ui_stall_ms=%lld\n", static_cast<long long>(bare.longestMs()));
    }
    StallMeter stalls;
    clock.restart();
    HistoryWindow& window = WindowRegistry::show<HistoryWindow>();
    waitSettled(window);
    std::printf("window_open_ms=%lld shown=%d longest_ui_stall_ms=%lld\n",
                static_cast<long long>(clock.elapsed()), window.records->rowCount(),
                static_cast<long long>(stalls.longestMs()));
    stalls.reset();
    window.recordList->setCurrentIndex(window.records->index(count / 3));
    clock.restart();
    window.deleteSelectedButton->click();
    waitSettled(window);
    std::printf("window_delete_ms=%lld shown=%d longest_ui_stall_ms=%lld\n",
                static_cast<long long>(clock.elapsed()), window.records->rowCount(),
                static_cast<long long>(stalls.longestMs()));
    return 0;
}
