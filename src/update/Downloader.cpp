#include "update/Downloader.h"

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/EventPump.h"

#include <QElapsedTimer>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kChunkSize = 512;
constexpr int kEarlySpeed = 1025;

// Rounds to the nearest whole number, halves to even.
double roundHalfEven(double value) {
    return std::nearbyint(value);
}

int clampToInt(qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

} // namespace

Downloader::Downloader(QObject* parent) : QObject(parent) {}

double Downloader::timeOfDaySeconds() {
    // Reading the local time costs a time-zone lookup; once per chunk that would slow a
    // download noticeably. Between readings, at most a second apart, the monotonic clock
    // carries the time of day on (and past midnight, where it starts again from 0).
    static thread_local QElapsedTimer sinceAnchor;
    static thread_local double anchorSeconds = 0;
    if (!sinceAnchor.isValid() || sinceAnchor.hasExpired(1000)) {
        anchorSeconds = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        sinceAnchor.start();
    }
    return std::fmod(anchorSeconds + sinceAnchor.nsecsElapsed() / 1e9, 86400.0);
}

void Downloader::setClock(Clock clock) {
    m_clock = std::move(clock);
}

void Downloader::setTransferOptions(const platform::HttpReader::Options& options) {
    m_options = options;
}

int Downloader::speedFor(qint64 totalBytes, double startSeconds, double nowSeconds) {
    const double elapsed = roundHalfEven(nowSeconds - startSeconds);
    if (elapsed < 1)
        return kEarlySpeed;
    const double speed = roundHalfEven(double(totalBytes) / elapsed);
    return clampToInt(qint64(std::min(speed, double(std::numeric_limits<int>::max()))));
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
    return result;
}

int Downloader::download(const QString& url, const QString& localPath, int /*timeoutMs*/) {
    m_lastError.clear();
    // A stop pending from before this call ends it after its first chunk; a stop pressed
    // during it ends any wait for the server at once.
    const quint64 stopsBefore = m_stopPresses;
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

    emit statusChanged(ReadingInfo);
    const QByteArray lengthText =
        reader.hasHeader("Content-Length") ? reader.header("Content-Length") : QByteArray("0");
    const int fileSize = lengthFromHeader(lengthText);

    const Clock& clock = m_clock ? m_clock : Clock(&Downloader::timeOfDaySeconds);
    const double start = roundHalfEven(clock());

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

    char buffer[kChunkSize];
    qint64 total = 0;
    bool broken = false;
    Status ending = EndOfData;
    for (;;) {
        const qint64 got = reader.read(buffer, kChunkSize);
        if (got == platform::HttpReader::Interrupted) {
            m_stopRequested = false;
            ending = Stopped;
            break;
        }
        if (got <= 0) {
            broken = got < 0;
            break;
        }
        if (const platform::Result written = local.write(buffer, got); !written) {
            m_lastError = written.message();
            reader.close();
            return finish(0, Outcome::LocalFileError);
        }
        total += got;
        emit progressed(url, clampToInt(total), fileSize, speedFor(total, start, clock()));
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
