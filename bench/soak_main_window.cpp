// Accelerated soak of the main window's timers: drives the status-line and banner ticks of
// many hours (while the status file grows and the banner picture comes and goes) and prints
// the resident memory before and after. Nothing the timers do should accumulate.
//   soak-main-window APP_DIR [HOURS]
#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/Config.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/WindowRegistry.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

long residentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak-main-window APP_DIR [HOURS]\n");
        return 2;
    }
    platform::setAppDir(QString::fromLocal8Bit(argv[1]));
    platform::Config config;
    config.webHost = QStringLiteral("127.0.0.1:9"); // refused at once: no network in the soak
    platform::setConfig(config);
    const int hours = argc > 2 ? std::atoi(argv[2]) : 24;

    MainWindow& window = WindowRegistry::show<MainWindow>();
    window.statusTimer->stop();
    window.bannerTimer->stop();
    const QString statusFile = platform::appPath(QStringLiteral("\\Times.ini"));
    const QString banner = platform::appPath(QStringLiteral("\\imgs\\ad.gif"));
    const QString bannerAside = banner + QStringLiteral(".aside");

    auto tick = [&](int second) {
        if (second % 10 == 0) { // the status line refreshes every 10 s
            QFile file(statusFile);
            if (file.open(QIODevice::Append))
                file.write(platform::toAnsi(QStringLiteral("%1 状态正常\r\n").arg(second)));
            file.close();
            window.onStatusTimer();
        }
        if (second % 5 == 0) { // the banner wait looks every 5 s; the picture comes and goes
            if (second % 20 == 0)
                QFile::rename(banner, bannerAside);
            else
                QFile::rename(bannerAside, banner);
            window.onBannerTimer();
        }
        if (second % 60 == 0)
            QCoreApplication::processEvents();
    };

    for (int second = 0; second < 3600; ++second) // warm-up: the first hour
        tick(second);
    residentKib(); // the first reading touches memory of its own (the stream and its buffer)
    const long before = residentKib();
    for (int second = 3600; second < 3600 * (hours + 1); ++second)
        tick(second);
    const long after = residentKib();
    QFile::rename(bannerAside, banner);

    std::printf("hours=%d\nrss_after_first_hour_kib=%ld\nrss_at_end_kib=%ld\ngrowth_kib=%ld\n",
                hours, before, after, after - before);
    return 0;
}
