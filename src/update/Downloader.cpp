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

void Downloader::stop() {
    m_stopRequested = true;
    ++m_stopPresses;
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

struct Downloader::Call {
    Call(const QString& url, const QString& localPath, const Requirements& requirements,
         const platform::HttpReader::Options& options)
        : url(url), requirements(requirements), options(options), reader(options),
          local(localPath) {}

    const QString url;
    const Requirements requirements;
    const platform::HttpReader::Options options;
    platform::HttpReader reader;
    platform::HttpReader::WaitHandler wait;
    // The body lands in a temporary file beside the target; only a whole, successful
    // response replaces the target, so an error page or a cut transfer never overwrites a
    // good file.
    platform::AtomicFileWriter local;
    Result result;
    int fileSize = 0;      // as announced, for listeners
    qint64 startNs = 0;    // the start, rounded to a whole second
    qint64 received = 0;   // body bytes written to the temporary
    qint64 reported = 0;   // body bytes told to listeners
    bool tooLarge = false; // more than requirements.maxBytes came
    bool broken = false;   // the transfer broke off
    QString writeError;    // why the temporary could not be written; empty while it can
};

Downloader::Result Downloader::download(const QString& url, const QString& localPath) {
    return download(url, localPath, Requirements());
}

Downloader::Result Downloader::download(const QString& url, const QString& localPath,
                                        const Requirements& requirements) {
    // A stop pending from before this call ends it after its first chunk; a stop pressed
    // during it ends any wait for the server at once.
    const quint64 stopsBefore = m_stopPresses;
    m_stopsAtStart = stopsBefore;
    emit statusChanged(Connecting);

    Call call(url, localPath, requirements, readerOptions());
    call.wait = [this, stopsBefore] {
        platform::pumpEvents();
        return m_stopPresses == stopsBefore;
    };
    call.reader.setWaitHandler(call.wait);
    std::optional<Result> ended = sendRequest(call);
    if (!ended)
        ended = takeHead(call);
    if (!ended) {
        emit statusChanged(Downloading);
        ended = openLocalFile(call);
    }
    if (!ended) {
        const Status ending = receiveBody(call);
        ended =
            call.writeError.isEmpty() ? conclude(call, ending) : writeFailed(call, call.writeError);
    }
    // A stop pressed during this call belongs to it, also when the body had already ended
    // and nothing was left to stop; it must not cut the next download short.
    if (m_stopPresses != m_stopsAtStart)
        m_stopRequested = false;
    return *ended;
}

platform::HttpReader::Options Downloader::readerOptions() const {
    platform::HttpReader::Options options;
    if (m_options)
        options = *m_options;
    else
        options.connectTimeoutMs = platform::config().networkTimeoutMs;
    options.userAgent = "VB Http";
    return options;
}

std::optional<Downloader::Result> Downloader::sendRequest(Call& call) {
    Result& result = call.result;
    if (!call.reader.isValid()) {
        result.error = call.reader.errorString();
        emit statusChanged(ConnectFailed);
        return result;
    }
    emit statusChanged(SendingRequest);
    if (call.reader.open(call.url))
        return std::nullopt;
    result.error = call.reader.errorString();
    if (call.reader.wasInterrupted()) {
        m_stopRequested = false;
        result.outcome = Outcome::Stopped;
        emit statusChanged(Stopped);
    } else {
        emit statusChanged(RequestFailed);
    }
    emit statusChanged(Finished);
    return result;
}

std::optional<Downloader::Result> Downloader::takeHead(Call& call) {
    platform::HttpReader& reader = call.reader;
    call.result.httpStatus = reader.statusCode();
    emit statusChanged(ReadingInfo);
    // A body that is not the file itself, or announced larger than allowed, is refused before
    // anything of it is written.
    if (const QString refusal = refusalOf(reader, call.requirements.maxBytes); !refusal.isEmpty()) {
        call.result.error = refusal;
        reader.close();
        emit statusChanged(RequestFailed);
        emit statusChanged(Finished);
        return call.result;
    }
    call.fileSize = lengthFromHeader(
        reader.hasHeader("Content-Length") ? reader.header("Content-Length") : QByteArray("0"));
    // An injected clock is read as the time of day.
    call.startNs = divideRoundingHalfEven(now(), kNsPerSecond) * kNsPerSecond;
    return std::nullopt;
}

std::optional<Downloader::Result> Downloader::openLocalFile(Call& call) {
    if (const platform::Result opened = call.local.open(); !opened)
        return writeFailed(call, opened.message());
    return std::nullopt;
}

Downloader::Status Downloader::receiveBody(Call& call) {
    const qint64 limit = call.requirements.maxBytes;
    // Each piece goes to the file as libcurl hands it over. A limited download writes no
    // further than its limit and ends the transfer there.
    const platform::HttpReader::Sink toFile = [&call, limit](const char* data, qint64 size) {
        if (limit >= 0 && call.received + size > limit) {
            call.tooLarge = true;
            size = limit - call.received;
        }
        if (const platform::Result<> written = call.local.write(data, size); !written) {
            call.writeError = written.message();
            return false;
        }
        call.received += size;
        return !call.tooLarge;
    };
    for (;;) {
        const qint64 got = call.reader.receive(toFile);
        if (got == platform::HttpReader::Interrupted) {
            m_stopRequested = false;
            return Stopped;
        }
        // While more may come, or when the file took no more, only whole chunks are told; a
        // body that ended (whole or broken off) is told to its last byte.
        const bool refused = call.tooLarge || !call.writeError.isEmpty();
        const bool more = got > 0 && !refused;
        if (!report(call,
                    more || refused ? call.received - call.received % kChunkSize : call.received))
            return Stopped;
        if (!more) {
            call.broken = !refused && got < 0;
            return EndOfData;
        }
    }
}

bool Downloader::report(Call& call, qint64 upTo) {
    while (call.reported < upTo) {
        call.reported += std::min(kChunkSize, upTo - call.reported);
        emit progressed(call.url, clampToInt(call.reported), call.fileSize,
                        speedForNanoseconds(call.reported, call.startNs, now()));
        if (m_stopRequested) {
            m_stopRequested = false;
            return false;
        }
        platform::pumpEvents();
    }
    return true;
}

Downloader::Result Downloader::conclude(Call& call, Status ending) {
    emit statusChanged(ending);
    platform::HttpReader& reader = call.reader;
    Result& result = call.result;
    const qint64 announced = reader.contentLength();
    // Only "200 OK" carries the whole file: a "206 Partial Content" is a piece of it.
    const bool whole = ending == EndOfData && !call.broken && !call.tooLarge &&
                       reader.statusCode() == 200 && (announced < 0 || announced == call.received);
    if (!whole) {
        call.local.discard();
        result.outcome = ending == Stopped ? Outcome::Stopped : Outcome::Failed;
        if (result.outcome == Outcome::Failed) {
            if (call.tooLarge)
                result.error = QStringLiteral("the file is larger than the %1 bytes accepted")
                                   .arg(call.requirements.maxBytes);
            else if (call.broken)
                result.error = reader.errorString();
            else if (reader.statusCode() != 200)
                result.error =
                    QStringLiteral("server answered with status %1").arg(reader.statusCode());
            else
                result.error = QStringLiteral("body ended after %1 of %2 bytes")
                                   .arg(call.received)
                                   .arg(announced);
        }
        reader.close();
        emit statusChanged(Finished);
        return result;
    }
    reader.close();
    if (!call.requirements.publicKey.isEmpty()) {
        result.outcome = checkSignature(call, result.error);
        if (result.outcome != Outcome::Completed) {
            call.local.discard();
            if (result.outcome == Outcome::Stopped) {
                m_stopRequested = false;
                emit statusChanged(Stopped);
                emit statusChanged(Finished);
            } else {
                emit statusChanged(SignatureFailed);
            }
            return result;
        }
    }
    if (const platform::Result committed = call.local.commit(); !committed)
        return writeFailed(call, committed.message());
    emit statusChanged(Finished);
    result.outcome = Outcome::Completed;
    result.bytes = call.received;
    return result;
}

Downloader::Result Downloader::writeFailed(Call& call, const QString& why) {
    call.result.outcome = Outcome::LocalFileError;
    call.result.error = why;
    call.reader.close();
    emit statusChanged(WriteFailed);
    return call.result;
}

qint64 Downloader::now() const {
    return m_clock ? toNanoseconds(m_clock()) : timeOfDayNanoseconds();
}

Downloader::Outcome Downloader::checkSignature(Call& call, QString& error) {
    const std::optional<platform::SignifyKey> key =
        platform::parseSignifyKey(call.requirements.publicKey);
    if (!key) {
        error = QStringLiteral("the configured public key is not a signify public key");
        return Outcome::Unverified;
    }
    const QString signatureUrl = call.url + QStringLiteral(".sig");
    auto unverified = [&error, &signatureUrl](const QString& why) {
        error = QStringLiteral("%1: %2").arg(signatureUrl, why);
        return Outcome::Unverified;
    };
    platform::HttpReader reader(call.options);
    reader.setWaitHandler(call.wait);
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
    const platform::Result verdict = call.local.inspect(
        [&](QByteArrayView content) { return platform::verifySignify(*key, signature, content); });
    return verdict ? Outcome::Completed : unverified(verdict.message());
}
