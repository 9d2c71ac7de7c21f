#include "update/Downloader.h"

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/EventPump.h"
#include "platform/Signify.h"

#include <QTime>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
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

// A signify signature file is two short lines; anything longer is not one.
constexpr qint64 kMaxSignatureBytes = 4096;

// Why an answer's body is not to be taken, before any of it is read: a content coding (the
// bytes would not be the file), or an announced length beyond maxBytes. Empty when it is.
QString refusalOf(const platform::HttpReader& reader, qint64 maxBytes) {
    const QByteArray coding = reader.header("Content-Encoding").trimmed();
    if (!coding.isEmpty() && coding.compare("identity", Qt::CaseInsensitive) != 0)
        return QStringLiteral("the server sent the file encoded as \"%1\"")
            .arg(QString::fromLatin1(coding));
    if (maxBytes >= 0 && reader.contentLength() > maxBytes)
        return QStringLiteral("the server announced %1 bytes, more than the %2 accepted")
            .arg(reader.contentLength())
            .arg(maxBytes);
    return {};
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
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

Downloader::Requirements Downloader::programRequirements() {
    Requirements requirements;
    requirements.publicKey = platform::config().updatePublicKey.toLatin1();
    if (requirements.publicKey.isEmpty()) {
        static std::once_flag told;
        std::call_once(told, [] {
            std::fputs("orvalin: no [update] publickey is configured: downloaded programs are "
                       "put in place and started without verifying their signatures\n",
                       stderr);
        });
    }
    return requirements;
}

int Downloader::download(const QString& url, const QString& localPath, int timeoutMs) {
    return download(url, localPath, timeoutMs, Requirements());
}

int Downloader::download(const QString& url, const QString& localPath, int /*timeoutMs*/,
                         const Requirements& requirements) {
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
    const platform::HttpReader::WaitHandler wait = [this, stopsBefore] {
        platform::pumpEvents();
        return m_stopPresses == stopsBefore;
    };
    reader.setWaitHandler(wait);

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
    // A body that is not the file itself, or announced larger than allowed, is refused before
    // anything of it is written.
    if (const QString refusal = refusalOf(reader, requirements.maxBytes); !refusal.isEmpty()) {
        m_lastError = refusal;
        reader.close();
        emit statusChanged(RequestFailed);
        emit statusChanged(Finished);
        return finish(0, Outcome::Failed);
    }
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
    auto writeFailed = [&](const platform::Result<>& failure) {
        m_lastError = failure.message();
        reader.close();
        emit statusChanged(WriteFailed);
        return finish(0, Outcome::LocalFileError);
    };
    if (const platform::Result opened = local.open(); !opened)
        return writeFailed(opened);

    qint64 total = 0;
    qint64 aheadInFile = 0; // bytes behind the total already written to the file
    bool broken = false;
    bool tooLarge = false;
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
        if (requirements.maxBytes >= 0 && total + got > requirements.maxBytes) {
            tooLarge = true; // stops receiving here; the part written goes with the temporary
            break;
        }
        if (got > aheadInFile) {
            // What has already arrived behind this chunk goes to the file with it, in one
            // large write; the events still come per chunk, and the file counts only once
            // it is committed whole. A limited download writes no further than its limit.
            QByteArrayView behind = reader.unread();
            if (requirements.maxBytes >= 0)
                behind.truncate(std::min<qint64>(
                    behind.size(), std::max<qint64>(0, requirements.maxBytes - total - got)));
            const platform::Result written =
                local.write(chunk + aheadInFile, got - aheadInFile + behind.size());
            if (!written)
                return writeFailed(written);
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
    // Only "200 OK" carries the whole file: a "206 Partial Content" is a piece of it.
    const bool whole = ending == EndOfData && !broken && !tooLarge && reader.statusCode() == 200 &&
                       (announced < 0 || announced == total);
    Outcome outcome = Outcome::Completed;
    if (!whole) {
        local.discard();
        outcome = ending == Stopped ? Outcome::Stopped : Outcome::Failed;
        if (outcome == Outcome::Failed) {
            if (tooLarge)
                m_lastError = QStringLiteral("the file is larger than the %1 bytes accepted")
                                  .arg(requirements.maxBytes);
            else if (broken)
                m_lastError = reader.errorString();
            else if (reader.statusCode() != 200)
                m_lastError =
                    QStringLiteral("server answered with status %1").arg(reader.statusCode());
            else
                m_lastError =
                    QStringLiteral("body ended after %1 of %2 bytes").arg(total).arg(announced);
        }
    } else {
        reader.close();
        if (!requirements.publicKey.isEmpty()) {
            outcome = checkSignature(url, requirements.publicKey, options, wait, local);
            if (outcome != Outcome::Completed) {
                local.discard();
                if (outcome == Outcome::Stopped) {
                    m_stopRequested = false;
                    emit statusChanged(Stopped);
                    emit statusChanged(Finished);
                    return finish(0, outcome);
                }
                emit statusChanged(SignatureFailed);
                return finish(0, outcome);
            }
        }
        if (const platform::Result committed = local.commit(); !committed)
            return writeFailed(committed);
    }
    reader.close();
    emit statusChanged(Finished);
    return finish(outcome == Outcome::Completed ? clampToInt(total) : 0, outcome);
}

Downloader::Outcome Downloader::checkSignature(const QString& url, const QByteArray& publicKey,
                                               const platform::HttpReader::Options& options,
                                               const platform::HttpReader::WaitHandler& wait,
                                               platform::AtomicFileWriter& local) {
    const std::optional<platform::SignifyKey> key = platform::parseSignifyKey(publicKey);
    if (!key) {
        m_lastError = QStringLiteral("the configured public key is not a signify public key");
        return Outcome::Unverified;
    }
    const QString signatureUrl = url + QStringLiteral(".sig");
    auto unverified = [this, &signatureUrl](const QString& why) {
        m_lastError = QStringLiteral("%1: %2").arg(signatureUrl, why);
        return Outcome::Unverified;
    };
    platform::HttpReader reader(options);
    reader.setWaitHandler(wait);
    if (!reader.open(signatureUrl))
        return reader.wasInterrupted() ? Outcome::Stopped : unverified(reader.errorString());
    // The signature comes from the host that serves the file, never from where a redirect
    // would send the request.
    if (!sameOrigin(QUrl(reader.effectiveUrl()), QUrl(signatureUrl)))
        return unverified(
            QStringLiteral("answered from another host, %1").arg(reader.effectiveUrl()));
    if (reader.statusCode() != 200)
        return unverified(
            QStringLiteral("server answered with status %1").arg(reader.statusCode()));
    if (const QString refusal = refusalOf(reader, kMaxSignatureBytes); !refusal.isEmpty())
        return unverified(refusal);
    QByteArray signature;
    for (;;) {
        char buffer[512];
        const qint64 got = reader.read(buffer, sizeof buffer);
        if (got == platform::HttpReader::Interrupted)
            return Outcome::Stopped;
        if (got < 0)
            return unverified(reader.errorString());
        if (got == 0)
            break;
        if (signature.size() + got > kMaxSignatureBytes)
            return unverified(QStringLiteral("longer than a signature"));
        signature.append(buffer, got);
    }
    const platform::Result verdict = local.inspect(
        [&](QByteArrayView content) { return platform::verifySignify(*key, signature, content); });
    return verdict ? Outcome::Completed : unverified(verdict.message());
}
