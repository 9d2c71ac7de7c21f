// Times Downloader::download fetching one URL into a file, without listeners or with the
// update window's formatting of its three progress lines for every chunk.
//
//   bench_download URL OUTPUT_FILE MODE REPEATS
//
// MODE: none, listener (the window's own formatting); diagnostics: fastlistener (the same
// text written by integer arithmetic into a fixed buffer), nopump (no yielding to the
// event loop), listeneronly and fastlisteneronly (the listener's events for 64 MiB without
// a transfer).
//
// Prints the best run as "mode=... bytes=N seconds=S mib_per_s=T".
#include "platform/EventPump.h"
#include "update/Downloader.h"
#include "update/UpdateTexts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The update window's three progress lines, composed in a fixed buffer: a handler that
// runs for every 512 bytes should neither allocate nor run a general number formatter.
class ProgressLines {
public:
    const QString& format(int done, int size, int speed) {
        if (speed == 0)
            speed = 10;
        const qint64 percent = size > 0 ? roundedPercent(done, size) : 0;
        m_length = 0;
        add(u"下载进度： ");
        addNumber(percent);
        add(u".0 %\r\n下载大小： ");
        addKib(done);
        add(u"\r\n下载速度： ");
        addKib(speed);
        m_text.setUnicode(reinterpret_cast<const QChar*>(m_buffer), m_length);
        return m_text;
    }

private:
    // done / size × 100 rounded to the nearest whole number, halves to even, as the window
    // works it out in floating point. Integers give the same away from exact halves and
    // beyond 100 %, at a fraction of the cost per event.
    static qint64 roundedPercent(qint64 done, qint64 size) {
        if (done <= size) {
            const qint64 scaled = done * 100;
            const qint64 twiceRest = 2 * (scaled % size);
            if (twiceRest != size)
                return scaled / size + (twiceRest > size ? 1 : 0);
        }
        return qint64(std::nearbyint(double(done) / double(size) * 100.0));
    }

    void add(std::u16string_view text) {
        std::copy(text.begin(), text.end(), m_buffer + m_length);
        m_length += int(text.size());
    }

    void addNumber(qint64 value) {
        char16_t digits[20];
        int n = 0;
        do {
            digits[sizeof digits / 2 - ++n] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        add({digits + sizeof digits / 2 - n, size_t(n)});
    }

    // bytes / 1024 in the shortest general decimal form with up to 15 significant digits
    // (1000 as 0.9765625, 2048 as 2). The quotient has at most ten decimals, all exact and
    // set by the remainder alone, so each remainder's decimals are written once.
    void addKib(qint64 bytes) {
        const qint64 whole = bytes / 1024;
        const std::u16string& decimals = m_decimals[size_t(bytes % 1024)];
        int wholeDigits = 1;
        for (qint64 rest = whole; rest >= 10; rest /= 10)
            ++wholeDigits;
        const int decimalDigits = decimals.empty() ? 0 : int(decimals.size()) - 1;
        if (wholeDigits + decimalDigits > 15) {
            const QString rounded = QString::number(bytes / 1024.0, 'g', 15);
            add({reinterpret_cast<const char16_t*>(rounded.utf16()), size_t(rounded.size())});
            return;
        }
        addNumber(whole);
        add(decimals);
    }

    static std::vector<std::u16string> decimalsByRemainder() {
        std::vector<std::u16string> table(1024);
        for (qint64 rest = 1; rest < 1024; ++rest) {
            qint64 fraction = rest * 9765625; // ten decimals
            int count = 10;
            while (fraction % 10 == 0) {
                fraction /= 10;
                --count;
            }
            std::u16string text(size_t(count) + 1, u'.');
            for (int i = count; i >= 1; --i, fraction /= 10)
                text[size_t(i)] = char16_t(u'0' + fraction % 10);
            table[size_t(rest)] = text;
        }
        return table;
    }

    const std::vector<std::u16string> m_decimals = decimalsByRemainder();
    char16_t m_buffer[128];
    int m_length = 0;
    QString m_text;
};

} // namespace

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
    ProgressLines lines;
    // The fast formatting must write exactly what the window writes.
    for (int size : {0, 1000, 64 << 20})
        for (int done = 0; done <= (64 << 20); done += 4999)
            for (int speed : {0, 1025, 2048, done / 3 + 7})
                if (lines.format(done, size, speed) !=
                    UpdateTexts::progressBlock(done, size, speed)) {
                    std::fprintf(stderr, "progress lines differ for %d of %d at %d\n", done, size,
                                 speed);
                    return 1;
                }
    if (mode == "listener" || mode == "listeneronly") {
        QObject::connect(&downloader, &Downloader::progressed,
                         [&](const QString&, int done, int size, int speed) {
                             formatted += UpdateTexts::progressBlock(done, size, speed).size();
                         });
    } else if (mode == "fastlistener" || mode == "fastlisteneronly") {
        QObject::connect(&downloader, &Downloader::progressed,
                         [&](const QString&, int done, int size, int speed) {
                             formatted += lines.format(done, size, speed).size();
                         });
    } else if (mode == "nopump") {
        // Diagnostic only: what the download costs without yielding to the event loop.
        platform::setEventPump([] {});
    } else if (mode != "none") {
        std::fprintf(stderr, "mode must be none, listener, fastlistener, nopump, listeneronly "
                             "or fastlisteneronly\n");
        return 2;
    }

    if (mode.endsWith("listeneronly")) {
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
