#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {

// Blocking pull reader for one HTTP(S) GET, on the calling thread.
//
// open() returns once the final response's headers are in (redirects followed), so the
// caller can look at the status code and Content-Length before asking for the body;
// read() then hands out the body piece by piece. Every wait is bounded: a server that
// stops sending for longer than the stall time-out ends the wait as a failure. The proxy
// comes from the environment (http_proxy, no_proxy...), as any command-line client does.
class HttpReader {
public:
    struct Options {
        QByteArray userAgent = "Orvalin";
        int connectTimeoutMs = 10000;
        int stallTimeoutMs = 30000; // longest wait without a single byte arriving
        int totalTimeoutMs = 0;     // whole transfer, 0 for none
        int maxRedirects = 10;
    };

    HttpReader();
    explicit HttpReader(const Options& options);
    ~HttpReader();
    HttpReader(const HttpReader&) = delete;
    HttpReader& operator=(const HttpReader&) = delete;

    // False when the transfer machinery could not be set up at all.
    bool isValid() const;

    // Sends the request and waits for the response headers. False on any failure before
    // them (bad URL, host unknown, refused, time-out); errorString() tells which. A reader
    // can be opened again for another URL; the previous transfer is dropped.
    bool open(const QString& url);

    // Copies at most maxBytes of the body into buffer: the count, 0 at the end of a
    // complete body, -1 when the transfer broke (connection lost, stall, body shorter
    // than announced).
    qint64 read(char* buffer, qint64 maxBytes);

    // Ends the transfer and frees the connection; read() then reports the end.
    void close();

    bool isOpen() const;
    int statusCode() const;                          // of the final response, 0 before open()
    bool isSuccessStatus() const;                    // 200..299
    qint64 contentLength() const;                    // announced length, -1 when not announced
    QByteArray header(const QByteArray& name) const; // raw value, case-insensitive name
    bool hasHeader(const QByteArray& name) const;
    QString effectiveUrl() const; // after redirects
    QString errorString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
