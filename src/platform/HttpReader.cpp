#include "platform/HttpReader.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

void globalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Large receive buffer: the body is handed out in small pieces from memory, so the socket
// is drained in few, big reads.
constexpr long kReceiveBufferSize = 256 * 1024;
constexpr int kPollSliceMs = 200;

} // namespace

struct HttpReader::Impl {
    Options options;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char curlError[CURL_ERROR_SIZE] = {};

    bool attached = false; // easy handle is in the multi handle
    bool paused = false;   // receiving held back until the buffer is read
    bool headersDone = false;
    bool finished = false;
    CURLcode result = CURLE_OK;
    QString error;

    int status = 0;
    bool sawHeaderEnd = false;
    QList<QPair<QByteArray, QByteArray>> headers; // of the latest response
    std::vector<char> body;                       // keeps its capacity between pieces
    qsizetype bodyPos = 0;
    QElapsedTimer sinceActivity;

    ~Impl() {
        detach();
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }

    void detach() {
        if (attached) {
            curl_multi_remove_handle(multi, easy);
            attached = false;
        }
    }

    void resetResponse() {
        paused = false;
        headersDone = false;
        finished = false;
        result = CURLE_OK;
        error.clear();
        status = 0;
        headers.clear();
        body.clear();
        bodyPos = 0;
        curlError[0] = 0;
    }

    QByteArray headerValue(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    bool headerPresent(const QByteArray& name) const {
        return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
            return h.first.compare(name, Qt::CaseInsensitive) == 0;
        });
    }

    void onHeaderLine(QByteArray line) {
        sinceActivity.restart();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("HTTP/")) {
            // A new response starts (after a redirect or an interim 1xx).
            headers.clear();
            const QList<QByteArray> parts = line.split(' ');
            status = parts.size() > 1 ? parts[1].toInt() : 0;
            return;
        }
        if (line.isEmpty()) {
            // End of one response's headers: it is the final one unless it is interim or
            // a redirect that will be followed.
            const bool interim = status >= 100 && status < 200;
            const bool redirect =
                status / 100 == 3 && headerPresent("location") && options.maxRedirects != 0;
            if (!interim && !redirect)
                headersDone = true;
            return;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    static size_t headerCallback(char* data, size_t size, size_t count, void* self) {
        static_cast<Impl*>(self)->onHeaderLine(QByteArray(data, qsizetype(size * count)));
        return size * count;
    }

    static size_t writeCallback(char* data, size_t size, size_t count, void* self) {
        auto* d = static_cast<Impl*>(self);
        d->sinceActivity.restart();
        d->headersDone = true;
        if (d->bodyPos > 0 && d->bodyPos == qsizetype(d->body.size())) {
            d->body.clear();
            d->bodyPos = 0;
        }
        // Holds the transfer back while enough is waiting to be read: libcurl keeps the
        // piece and hands it over again once the reader resumes, so memory stays bounded
        // however fast the server sends.
        if (qsizetype(d->body.size()) - d->bodyPos >= kReceiveBufferSize) {
            d->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        d->body.insert(d->body.end(), data, data + size * count);
        return size * count;
    }

    void fail(const QString& message) {
        finished = true;
        if (result == CURLE_OK)
            result = CURLE_RECV_ERROR;
        error = message;
        detach();
    }

    // Lets the transfer make progress once, waiting a bounded time for the socket.
    void step() {
        if (paused) {
            paused = false;
            curl_easy_pause(easy, CURLPAUSE_CONT); // may deliver the held piece at once
            if (bodyPos < qsizetype(body.size()))
                return;
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy)
                continue;
            finished = true;
            result = msg->data.result;
            if (result != CURLE_OK) {
                error = QString::fromUtf8(curl_easy_strerror(result));
                if (curlError[0])
                    error += QStringLiteral(": ") + QString::fromUtf8(curlError);
            }
            detach();
        }
        if (finished || (headersDone && bodyPos < qsizetype(body.size())))
            return;
        if (sinceActivity.hasExpired(options.stallTimeoutMs)) {
            fail(QStringLiteral("no data from the server for %1 ms").arg(options.stallTimeoutMs));
            return;
        }
        const int wait = int(std::min<qint64>(
            kPollSliceMs, std::max<qint64>(1, options.stallTimeoutMs - sinceActivity.elapsed())));
        curl_multi_poll(multi, nullptr, 0, wait, nullptr);
    }

    bool configure(const QByteArray& url) {
        curl_easy_reset(easy);
        auto ok = [](CURLcode code) { return code == CURLE_OK; };
        return ok(curl_easy_setopt(easy, CURLOPT_URL, url.constData())) &&
               ok(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https")) &&
               ok(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https")) &&
               ok(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L)) &&
               // A proxy's own reply to a tunnel request is not the server's answer.
               ok(curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L)) &&
               ok(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(options.maxRedirects))) &&
               ok(curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.constData())) &&
               ok(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                                   long(options.connectTimeoutMs))) &&
               ok(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutMs))) &&
               ok(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L)) &&
               ok(curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize)) &&
               ok(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError)) &&
               ok(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::headerCallback)) &&
               ok(curl_easy_setopt(easy, CURLOPT_HEADERDATA, this)) &&
               ok(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::writeCallback)) &&
               ok(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this));
    }
};

HttpReader::HttpReader() : HttpReader(Options{}) {}

HttpReader::HttpReader(const Options& options) : d(std::make_unique<Impl>()) {
    globalInitOnce();
    d->options = options;
    d->multi = curl_multi_init();
    d->easy = curl_easy_init();
}

HttpReader::~HttpReader() = default;

bool HttpReader::isValid() const {
    return d->multi && d->easy;
}

bool HttpReader::open(const QString& url) {
    close();
    d->resetResponse();
    if (!isValid()) {
        d->error = QStringLiteral("HTTP client could not be initialised");
        d->finished = true;
        return false;
    }
    if (!d->configure(url.toUtf8())) {
        d->error = QStringLiteral("request could not be set up for %1").arg(url);
        d->finished = true;
        return false;
    }
    if (curl_multi_add_handle(d->multi, d->easy) != CURLM_OK) {
        d->error = QStringLiteral("request could not be started");
        d->finished = true;
        return false;
    }
    d->attached = true;
    d->sinceActivity.start();
    while (!d->headersDone && !d->finished)
        d->step();
    if (!d->headersDone) {
        if (d->error.isEmpty())
            d->error = QStringLiteral("no response from the server");
        d->detach();
        d->finished = true;
        return false;
    }
    return true;
}

qint64 HttpReader::read(char* buffer, qint64 maxBytes) {
    // Fills the whole request unless the body ends first, so chunk sizes do not depend
    // on how the network happened to split the data.
    qint64 copied = 0;
    // The stall time-out counts waiting inside this call only: time the caller spent
    // elsewhere between two reads is no silence of the server.
    d->sinceActivity.restart();
    while (copied < maxBytes) {
        const qsizetype available = qsizetype(d->body.size()) - d->bodyPos;
        if (available > 0) {
            const qint64 n = std::min<qint64>(available, maxBytes - copied);
            std::memcpy(buffer + copied, d->body.data() + d->bodyPos, size_t(n));
            d->bodyPos += n;
            copied += n;
            continue;
        }
        if (d->finished) {
            if (copied > 0)
                return copied; // the failure, if any, shows on the next call
            return d->result == CURLE_OK && d->headersDone ? 0 : -1;
        }
        d->step();
    }
    return copied;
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
    return d->attached || d->bodyPos < qsizetype(d->body.size());
}

int HttpReader::statusCode() const {
    return d->headersDone ? d->status : 0;
}

bool HttpReader::isSuccessStatus() const {
    const int code = statusCode();
    return code >= 200 && code <= 299;
}

qint64 HttpReader::contentLength() const {
    if (!d->headersDone || !d->headerPresent("content-length"))
        return -1;
    bool ok = false;
    const qint64 length = d->headerValue("content-length").toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

QByteArray HttpReader::header(const QByteArray& name) const {
    return d->headerValue(name);
}

bool HttpReader::hasHeader(const QByteArray& name) const {
    return d->headerPresent(name);
}

QString HttpReader::effectiveUrl() const {
    char* url = nullptr;
    if (d->easy && curl_easy_getinfo(d->easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
        return QString::fromUtf8(url);
    return {};
}

QString HttpReader::errorString() const {
    return d->error;
}

} // namespace platform
