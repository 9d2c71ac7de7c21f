#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// Blocking pull reader for one HTTP(S) GET, on the calling thread.
//
// open() returns once the final response's headers are in (redirects followed), so the
// caller can look at the status code and Content-Length before asking for the body;
// read() then hands out the body piece by piece. Every wait is bounded: the response head
// must arrive within its time, and a body that brings less than a minimum amount within
// the stall time fails, however steadily its few bytes come. The proxy comes from the
// environment (http_proxy, no_proxy...), as any command-line client does.
//
// An https address has its server's certificate checked (against the [hosts] cafile when one
// is configured, else the system's authorities); a certificate that fails is a failed open(),
// and a redirect from https never leads to plain http. The request asks for the body without
// any content coding.
//
// Status and length are those libcurl framed the response with; a Content-Length that is
// present but not one plain decimal number makes open() fail, as the body's end could not
// be told.
class HttpReader {
public:
    struct Options {
        QByteArray userAgent = "Orvalin";
        int connectTimeoutMs = 10000;
        int headTimeoutMs = 30000; // open() as a whole: connection, redirects, final head
        // A body that brings fewer than stallMinBytes while read() waits stallTimeoutMs
        // has stalled; a trickle of single bytes does not keep it alive.
        int stallTimeoutMs = 30000;
        qint64 stallMinBytes = 1024;
        int totalTimeoutMs = 0; // whole transfer, 0 for none
        int maxRedirects = 10;
    };

    // Runs about every 10 ms while open() or read() waits for the network (a window turns
    // its event loop here); returning false gives the wait up: open() fails, read()
    // returns Interrupted, and wasInterrupted() tells so.
    using WaitHandler = std::function<bool()>;
    static constexpr qint64 Interrupted = -2;

    HttpReader();
    explicit HttpReader(const Options& options);
    ~HttpReader();
    HttpReader(const HttpReader&) = delete;
    HttpReader& operator=(const HttpReader&) = delete;

    // False when the transfer machinery could not be set up at all.
    bool isValid() const;

    // Sends the request and waits for the response headers. False on any failure before
    // them (bad URL, host unknown, refused, time-out, a Content-Length that is no length,
    // the wait handler giving up); errorString() tells which. A reader can be opened again
    // for another URL; the previous transfer is dropped.
    bool open(const QString& url);

    // Copies maxBytes of the body into buffer, fewer only where the body ends or breaks off:
    // the count, 0 at the end of a complete body, -1 when the transfer broke (connection lost,
    // stall, body shorter than announced), Interrupted when the wait handler gave up (nothing
    // consumed).
    qint64 read(char* buffer, qint64 maxBytes);

    // Takes body bytes as they arrive, straight from the transfer: returning false refuses
    // them and ends the transfer.
    using Sink = std::function<bool(const char* data, qint64 size)>;
    // The body without a copy in between, for a caller that stores it anyway (a download
    // to a file): waits until some of it arrived and hands it to sink, in pieces as large as
    // the network brought them. Returns the count handed over, 0 at the end of a complete
    // body, -1 when the transfer broke (as read()) or sink refused, Interrupted when the wait
    // handler gave up. Bytes that came in with the head are handed over first; read() and
    // receive() can take turns on one body.
    qint64 receive(const Sink& sink);

    void setWaitHandler(WaitHandler handler);
    bool wasInterrupted() const;

    // Ends the transfer and frees the connection; read() then reports the end.
    void close();

    bool isOpen() const;
    int statusCode() const;                          // of the final response, 0 before open()
    bool isSuccessStatus() const;                    // 200..299
    qint64 contentLength() const;                    // announced length, -1 when not announced
    QByteArray header(const QByteArray& name) const; // first value, case-insensitive name
    bool hasHeader(const QByteArray& name) const;
    QString effectiveUrl() const; // after redirects
    QString errorString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
