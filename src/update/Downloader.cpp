#include "update/Downloader.h"

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/EventPump.h"

#include <QTime>

#include <cmath>
#include <limits>
#include <time.h>

namespace {

constexpr qint64 kChunkSize = 512;
constexpr int kEarlySpeed = 1025;
constexpr qint64 kNsPerSecond = 1'000'000'000;
constexpr qint64 kNsPerDay = 86'400 * kNsPerSecond;

int clampToInt(qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// The nearest whole quotient of a non-negative dividend, halves to even.
qint64 divideRoundingHalfEven(qint64 dividend, qint64 divisor) {
    qint64 quotient = dividend / divisor;
    const qint64 twiceRest = 2 * (dividend % divisor);
    if (twiceRest > divisor || (twiceRest == divisor && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

qint64 toNanoseconds(double seconds) {
    return std::llround(seconds * double(kNsPerSecond));
}

// The speed rule in whole nanoseconds. A download applies it to every 512-byte chunk;
// integers keep that cheap and exact.
int speedForNanoseconds(qint64 totalBytes, qint64 startNs, qint64 nowNs) {
    const qint64 span = nowNs - startNs;
    if (span < 0)
        return kEarlySpeed; // the clock ran past midnight
    const qint64 elapsed = divideRoundingHalfEven(span, kNsPerSecond);
    if (elapsed < 1)
        return kEarlySpeed;
    return clampToInt(divideRoundingHalfEven(totalBytes, elapsed));
}

// Reading the local time costs a time-zone lookup; once per chunk that would slow a
// download noticeably. Between readings, at most a second apart, the coarse monotonic
// clock (a few milliseconds fine, read from memory) carries the time of day on, and past
// midnight, where it starts again from 0. Speeds are worked out in whole seconds.
qint64 timeOfDayNanoseconds() {
    static thread_local qint64 anchorMonotonicNs = -1;
    static thread_local qint64 anchorTimeOfDayNs = 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const qint64 monotonicNs = qint64(now.tv_sec) * kNsPerSecond + now.tv_nsec;
    if (anchorMonotonicNs < 0 || monotonicNs - anchorMonotonicNs >= kNsPerSecond) {
        anchorTimeOfDayNs = qint64(QTime::currentTime().msecsSinceStartOfDay()) * 1'000'000;
        anchorMonotonicNs = monotonicNs;
    }
    return (anchorTimeOfDayNs + monotonicNs - anchorMonotonicNs) % kNsPerDay;
}

} // namespace

Downloader::Downloader(QObject* parent) : QObject(parent) {}

double Downloader::timeOfDaySeconds() {
    return double(timeOfDayNanoseconds()) / double(kNsPerSecond);
}

void Downloader::setClock(Clock clock) {
    m_clock = std::move(clock);
}

void Downloader::setTransferOptions(const platform::HttpReader::Options& options) {
    m_options = options;
}

int Downloader::speedFor(qint64 totalBytes, double startSeconds, double nowSeconds) {
    return speedForNanoseconds(totalBytes, toNanoseconds(startSeconds), toNanoseconds(nowSeconds));
}

int Downloader::lengthFromHeader(const QByteArray& text) {
    bool ok = false;
    const int length = text.trimmed().toInt(&ok, 10);
    return ok ? length : 0;
}

bool Downloader::stop() {
    m_stopRequested = true;
    ++m_stopPresses;
    return false;
}

int Downloader::finish(int result, Outcome outcome) {
    m_lastOutcome = outcome;
    // A stop pressed during this call belongs to it, also when the body had already ended
    // and nothing was left to stop; it must not cut the next download short.
    if (m_stopPresses != m_stopsAtStart)
        m_stopRequested = false;
    return result;
}

int Downloader::download(const QString& url, const QString& localPath, int /*timeoutMs*/) {
    m_lastError.clear();
    m_lastHttpStatus = 0;
    // A stop pending from before this call ends it after its first chunk; a stop pressed
    // during it ends any wait for the server at once.
    const quint64 stopsBefore = m_stopPresses;
    m_stopsAtStart = stopsBefore;
    emit statusChanged(Connecting);

    platform::HttpReader::Options options;
    if (m_options)
        options = *m_options;
    else
        options.connectTimeoutMs = platform::config().networkTimeoutMs;
    options.userAgent = "VB Http";
    platform::HttpReader reader(options);
    if (!reader.isValid()) {
        m_lastError = reader.errorString();
        emit statusChanged(ConnectFailed);
        return finish(0, Outcome::Failed);
    }
    reader.setWaitHandler([this, stopsBefore] {
        platform::pumpEvents();
        return m_stopPresses == stopsBefore;
    });

    emit statusChanged(SendingRequest);
    if (!reader.open(url)) {
        m_lastError = reader.errorString();
        if (reader.wasInterrupted()) {
            m_stopRequested = false;
            emit statusChanged(Stopped);
            emit statusChanged(Finished);
            return finish(0, Outcome::Stopped);
        }
        emit statusChanged(RequestFailed);
        emit statusChanged(Finished);
        return finish(0, Outcome::Failed);
    }

    m_lastHttpStatus = reader.statusCode();
    emit statusChanged(ReadingInfo);
    const QByteArray lengthText =
        reader.hasHeader("Content-Length") ? reader.header("Content-Length") : QByteArray("0");
    const int fileSize = lengthFromHeader(lengthText);

    // The start, rounded to a whole second; an injected clock is read as the time of day.
    auto now = [this] { return m_clock ? toNanoseconds(m_clock()) : timeOfDayNanoseconds(); };
    const qint64 startNs = divideRoundingHalfEven(now(), kNsPerSecond) * kNsPerSecond;

    emit statusChanged(Downloading);

    // The body lands in a temporary file beside the target; only a whole, successful
    // response replaces the target, so an error page or a cut transfer never overwrites
    // a good file.
    platform::AtomicFileWriter local(localPath);
    if (const platform::Result opened = local.open(); !opened) {
        m_lastError = opened.message();
        reader.close();
        return finish(0, Outcome::LocalFileError);
    }

    qint64 total = 0;
    qint64 aheadInFile = 0; // bytes behind the total already written to the file
    bool broken = false;
    Status ending = EndOfData;
    for (;;) {
        const char* chunk = nullptr;
        const qint64 got = reader.readInPlace(&chunk, kChunkSize);
        if (got == platform::HttpReader::Interrupted) {
            m_stopRequested = false;
            ending = Stopped;
            break;
        }
        if (got <= 0) {
            broken = got < 0;
            break;
        }
        if (got > aheadInFile) {
            // What has already arrived behind this chunk goes to the file with it, in one
            // large write; the events still come per chunk, and the file counts only once
            // it is committed whole.
            const QByteArrayView behind = reader.unread();
            const platform::Result written =
                local.write(chunk + aheadInFile, got - aheadInFile + behind.size());
            if (!written) {
                m_lastError = written.message();
                reader.close();
                return finish(0, Outcome::LocalFileError);
            }
            aheadInFile = behind.size();
        } else {
            aheadInFile -= got;
        }
        total += got;
        emit progressed(url, clampToInt(total), fileSize,
                        speedForNanoseconds(total, startNs, now()));
        if (m_stopRequested) {
            m_stopRequested = false;
            ending = Stopped;
            break;
        }
        platform::pumpEvents();
    }

    emit statusChanged(ending);

    const qint64 announced = reader.contentLength();
    const bool whole = ending == EndOfData && !broken && reader.isSuccessStatus() &&
                       (announced < 0 || announced == total);
    Outcome outcome = Outcome::Completed;
    if (!whole) {
        local.discard();
        outcome = ending == Stopped ? Outcome::Stopped : Outcome::Failed;
        if (outcome == Outcome::Failed) {
            if (broken)
                m_lastError = reader.errorString();
            else if (!reader.isSuccessStatus())
                m_lastError =
                    QStringLiteral("server answered with status %1").arg(reader.statusCode());
            else
                m_lastError =
                    QStringLiteral("body ended after %1 of %2 bytes").arg(total).arg(announced);
        }
    } else if (const platform::Result committed = local.commit(); !committed) {
        m_lastError = committed.message();
        reader.close();
        return finish(0, Outcome::LocalFileError);
    }
    reader.close();
    emit statusChanged(Finished);
    return finish(outcome == Outcome::Completed ? clampToInt(total) : 0, outcome);
}
