#include "platform/HttpReader.h"

#include "platform/Config.h"
#include "platform/CurlLibrary.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Large receive buffer: the body is handed out in small pieces from memory, so the socket
// is drained in few, big reads.
constexpr long kReceiveBufferSize = 256 * 1024;
// Longest single wait for the socket, and the most time between two calls of the wait
// handler while data is awaited.
constexpr int kPollSliceMs = 10;

// A Content-Length value as the standard writes it: decimal digits, optionally surrounded
// by spaces or tabs. Anything else (a sign, an exponent, a number beyond 63 bits) is no
// length this reader can hold a body to.
std::optional<qint64> plainLength(QByteArray text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

struct HttpReader::Impl {
    Options options;
    WaitHandler waitHandler;
    QString loadError;
    const CurlLibrary* lib = curlLibrary(&loadError);
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    char curlError[CURL_ERROR_SIZE] = {};

    bool attached = false; // easy handle is in the multi handle
    bool paused = false;   // receiving held back until the buffer is read
    bool headersDone = false;
    bool finished = false;
    bool interrupted = false;
    CURLcode result = CURLE_OK;
    QString error;

    std::vector<char> body; // keeps its capacity between pieces
    qsizetype bodyPos = 0;
    // While receive() waits: where the body goes instead of `body`, and how much went there.
    const Sink* sink = nullptr;
    qint64 sunk = 0;
    qint64 taken = 0; // body bytes taken from libcurl, into `body` or the sink

    // Stall accounting: time spent waiting for body data and what arrived in it, since
    // the last time the minimum amount came in.
    qint64 waitedNs = 0;
    qint64 arrivedInWindow = 0;
    QElapsedTimer sinceHandler;

    ~Impl() {
        detach();
        if (easy)
            lib->easy_cleanup(easy);
        if (multi)
            lib->multi_cleanup(multi);
        if (requestHeaders)
            lib->slist_free_all(requestHeaders);
    }

    void detach() {
        if (attached) {
            lib->multi_remove_handle(multi, easy);
            attached = false;
        }
    }

    void resetResponse() {
        paused = false;
        headersDone = false;
        finished = false;
        interrupted = false;
        result = CURLE_OK;
        error.clear();
        body.clear();
        bodyPos = 0;
        sunk = 0;
        taken = 0;
        waitedNs = 0;
        arrivedInWindow = 0;
        curlError[0] = 0;
    }

    qsizetype available() const { return qsizetype(body.size()) - bodyPos; }

    // Values of one header of the latest response, as libcurl framed them (folded lines
    // joined, repeated headers one entry each).
    QList<QByteArray> headerValues(const char* name) const {
        QList<QByteArray> values;
        if (!easy)
            return values;
        curl_header* first = nullptr;
        if (lib->easy_header(easy, name, 0, CURLH_HEADER, -1, &first) != CURLHE_OK)
            return values;
        for (size_t i = 0; i < first->amount; ++i) {
            curl_header* h = nullptr;
            if (lib->easy_header(easy, name, i, CURLH_HEADER, -1, &h) == CURLHE_OK)
                values.append(QByteArray(h->value));
        }
        return values;
    }

    long responseCode() const {
        long code = 0;
        lib->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    // The blank line that ends a response head: it is the final one unless it is interim
    // or a redirect that libcurl will follow. The status is libcurl's own reading.
    void onHeadEnd() {
        const long code = responseCode();
        const bool interim = code >= 100 && code < 200;
        const bool redirect =
            code / 100 == 3 && options.maxRedirects != 0 && !headerValues("Location").isEmpty();
        if (!interim && !redirect)
            headersDone = true;
    }

    static size_t headerCallback(char* data, size_t size, size_t count, void* self) {
        const size_t n = size * count;
        auto* d = static_cast<Impl*>(self);
        const bool blank =
            (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
        if (blank && !d->headersDone)
            d->onHeadEnd();
        return n;
    }

    static size_t writeCallback(char* data, size_t size, size_t count, void* self) {
        auto* d = static_cast<Impl*>(self);
        const size_t n = size * count;
        d->headersDone = true;
        if (d->sink) {
            // A count other than n ends the transfer with a write error.
            if (!(*d->sink)(data, qint64(n)))
                return 0;
            d->sunk += qint64(n);
            d->taken += qint64(n);
            d->arrivedInWindow += qint64(n);
            return n;
        }
        if (d->bodyPos > 0) {
            // Pieces arrive only while the reader waits, when little is left unread.
            d->body.erase(d->body.begin(), d->body.begin() + d->bodyPos);
            d->bodyPos = 0;
        }
        // Holds the transfer back while enough is waiting to be read: libcurl keeps the
        // piece and hands it over again once the reader resumes, so memory stays bounded
        // however fast the server sends.
        if (d->available() >= kReceiveBufferSize) {
            d->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        d->body.insert(d->body.end(), data, data + n);
        d->taken += qint64(n);
        d->arrivedInWindow += qint64(n);
        return n;
    }

    void fail(const QString& message) {
        finished = true;
        if (result == CURLE_OK)
            result = CURLE_RECV_ERROR;
        error = message;
        detach();
    }

    void interrupt() {
        interrupted = true;
        fail(QStringLiteral("stopped while waiting for the server"));
    }

    // Lets the transfer make progress once, waiting at most one poll slice for the socket.
    void step() {
        const qint64 before = taken;
        if (paused) {
            paused = false;
            lib->easy_pause(easy, CURLPAUSE_CONT); // may deliver the held piece at once
            if (taken > before)
                return;
        }
        int running = 0;
        lib->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = lib->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy)
                continue;
            finished = true;
            result = msg->data.result;
            if (result != CURLE_OK) {
                error = QString::fromUtf8(lib->easy_strerror(result));
                if (curlError[0])
                    error += QStringLiteral(": ") + QString::fromUtf8(curlError);
            }
            detach();
        }
        if (finished || paused || taken > before)
            return;
        lib->multi_poll(multi, nullptr, 0, kPollSliceMs, nullptr);
    }

    // Gives the caller its turn when one is due; false when it asks to stop waiting.
    bool callerTurn() {
        if (!waitHandler || !sinceHandler.hasExpired(kPollSliceMs))
            return true;
        sinceHandler.start();
        return waitHandler();
    }

    // One wait for more body: steps the transfer, counts the time against the minimum
    // rate and gives the caller its turn.
    void waitForBody() {
        QElapsedTimer waited;
        waited.start();
        step();
        if (finished)
            return;
        waitedNs += waited.nsecsElapsed();
        if (arrivedInWindow >= options.stallMinBytes) {
            waitedNs = 0;
            arrivedInWindow = 0;
        } else if (waitedNs >= qint64(options.stallTimeoutMs) * 1'000'000) {
            fail(QStringLiteral("the server sent less than %1 bytes in %2 ms")
                     .arg(options.stallMinBytes)
                     .arg(options.stallTimeoutMs));
            return;
        }
        if (!callerTurn())
            interrupt();
    }

    // A Content-Length the transfer cannot be held to: not a plain number, or several
    // that disagree. Empty when there is none or it is sound.
    QString badLength() const {
        const QList<QByteArray> values = headerValues("Content-Length");
        std::optional<qint64> agreed;
        for (const QByteArray& value : values) {
            const std::optional<qint64> length = plainLength(value);
            if (!length || (agreed && *agreed != *length))
                return QStringLiteral("the server announced an invalid length \"%1\"")
                    .arg(QString::fromLatin1(values.join(", ")));
            agreed = length;
        }
        return {};
    }

    bool configure(const QByteArray& url) {
        lib->easy_reset(easy);
        auto ok = [](CURLcode code) { return code == CURLE_OK; };
        // The body is taken as the file itself: no compressed form is asked for (without the
        // header any coding would be acceptable).
        if (!requestHeaders)
            requestHeaders = lib->slist_append(nullptr, "Accept-Encoding: identity");
        // What began over TLS never continues in the clear, not even through a redirect.
        const bool secure = url.startsWith("https://");
        const QByteArray caFile = QFile::encodeName(config().hostsCaFile);
        return requestHeaders && ok(lib->easy_setopt(easy, CURLOPT_URL, url.constData())) &&
               ok(lib->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https")) &&
               ok(lib->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                                   secure ? "https" : "http,https")) &&
               ok(lib->easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders)) &&
               (caFile.isEmpty() ||
                ok(lib->easy_setopt(easy, CURLOPT_CAINFO, caFile.constData()))) &&
               ok(lib->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L)) &&
               // A proxy's own reply to a tunnel request is not the server's answer.
               ok(lib->easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L)) &&
               ok(lib->easy_setopt(easy, CURLOPT_MAXREDIRS, long(options.maxRedirects))) &&
               ok(lib->easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.constData())) &&
               ok(lib->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                                   long(options.connectTimeoutMs))) &&
               ok(lib->easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutMs))) &&
               ok(lib->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L)) &&
               ok(lib->easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize)) &&
               ok(lib->easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError)) &&
               ok(lib->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::headerCallback)) &&
               ok(lib->easy_setopt(easy, CURLOPT_HEADERDATA, this)) &&
               ok(lib->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::writeCallback)) &&
               ok(lib->easy_setopt(easy, CURLOPT_WRITEDATA, this));
    }
};

HttpReader::HttpReader() : HttpReader(Options{}) {}

HttpReader::HttpReader(const Options& options) : d(std::make_unique<Impl>()) {
    d->options = options;
    if (!d->lib) {
        d->error = d->loadError;
        d->finished = true; // nothing to wait for
        return;
    }
    d->multi = d->lib->multi_init();
    d->easy = d->lib->easy_init();
}

HttpReader::~HttpReader() = default;

bool HttpReader::isValid() const {
    return d->multi && d->easy;
}

void HttpReader::setWaitHandler(WaitHandler handler) {
    d->waitHandler = std::move(handler);
}

bool HttpReader::wasInterrupted() const {
    return d->interrupted;
}

bool HttpReader::open(const QString& url) {
    close();
    d->resetResponse();
    if (!isValid()) {
        d->error = d->lib ? QStringLiteral("HTTP client could not be initialised") : d->loadError;
        d->finished = true;
        return false;
    }
    if (!d->configure(url.toUtf8())) {
        d->error = QStringLiteral("request could not be set up for %1").arg(url);
        d->finished = true;
        return false;
    }
    if (d->lib->multi_add_handle(d->multi, d->easy) != CURLM_OK) {
        d->error = QStringLiteral("request could not be started");
        d->finished = true;
        return false;
    }
    d->attached = true;
    QElapsedTimer sinceStart;
    sinceStart.start();
    d->sinceHandler.start();
    while (!d->headersDone && !d->finished) {
        d->step();
        if (d->headersDone || d->finished)
            break;
        if (sinceStart.hasExpired(d->options.headTimeoutMs))
            d->fail(QStringLiteral("the server's answer did not arrive within %1 ms")
                        .arg(d->options.headTimeoutMs));
        else if (!d->callerTurn())
            d->interrupt();
    }
    // A transfer that ended well ended on its final response, whatever its head looked like.
    if (d->finished && d->result == CURLE_OK)
        d->headersDone = true;
    QString why;
    if (!d->headersDone)
        why = d->error.isEmpty() ? QStringLiteral("no response from the server") : d->error;
    else
        why = d->badLength();
    if (!why.isEmpty()) {
        d->detach();
        d->finished = true;
        d->headersDone = false;
        if (d->result == CURLE_OK)
            d->result = CURLE_WEIRD_SERVER_REPLY;
        d->body.clear();
        d->bodyPos = 0;
        d->error = why;
        return false;
    }
    return true;
}

qint64 HttpReader::read(char* buffer, qint64 maxBytes) {
    // Waits for the whole request unless the body ends first, so piece sizes do not depend
    // on how the network happened to split the data. The stall time counts waiting inside
    // this call only: time the caller spent elsewhere between two reads is no silence of the
    // server.
    while (d->available() < maxBytes && !d->finished)
        d->waitForBody();
    if (d->interrupted)
        return Interrupted;
    const qint64 n = std::min<qint64>(d->available(), maxBytes);
    if (n > 0) {
        std::memcpy(buffer, d->body.data() + d->bodyPos, size_t(n));
        d->bodyPos += n;
        return n; // a failure, if any, shows on the next call
    }
    return d->result == CURLE_OK && d->headersDone ? 0 : -1;
}

qint64 HttpReader::receive(const Sink& sink) {
    qint64 handed = d->available();
    if (handed > 0) {
        const bool taken = sink(d->body.data() + d->bodyPos, handed);
        d->body.clear();
        d->bodyPos = 0;
        if (!taken) {
            d->fail(QStringLiteral("the body was refused where it was to be stored"));
            return -1;
        }
    } else {
        d->sink = &sink;
        const qint64 before = d->sunk;
        while (d->sunk == before && !d->finished)
            d->waitForBody();
        d->sink = nullptr;
        handed = d->sunk - before;
    }
    if (d->interrupted)
        return Interrupted;
    if (handed > 0)
        return handed; // a failure, if any, shows on the next call
    return d->result == CURLE_OK && d->headersDone ? 0 : -1;
}

void HttpReader::close() {
    if (d->attached) {
        d->detach();
        d->finished = true;
    }
    d->body.clear();
    d->bodyPos = 0;
}

bool HttpReader::isOpen() const {
    return d->attached || d->available() > 0;
}

int HttpReader::statusCode() const {
    return d->headersDone ? int(d->responseCode()) : 0;
}

bool HttpReader::isSuccessStatus() const {
    const int code = statusCode();
    return code >= 200 && code <= 299;
}

qint64 HttpReader::contentLength() const {
    if (!d->headersDone)
        return -1;
    curl_off_t length = -1;
    if (d->lib->easy_getinfo(d->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return length >= 0 ? qint64(length) : -1;
}

QByteArray HttpReader::header(const QByteArray& name) const {
    const QList<QByteArray> values = d->headerValues(name.constData());
    return values.isEmpty() ? QByteArray() : values.first();
}

bool HttpReader::hasHeader(const QByteArray& name) const {
    return !d->headerValues(name.constData()).isEmpty();
}

QString HttpReader::effectiveUrl() const {
    char* url = nullptr;
    if (d->easy && d->lib->easy_getinfo(d->easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
        return QString::fromUtf8(url);
    return {};
}

QString HttpReader::errorString() const {
    return d->error;
}

} // namespace platform
