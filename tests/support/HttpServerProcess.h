#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real HTTP server on 127.0.0.1 (tests/support/http_server.py) for tests and
// benchmarks: serves a fixture folder plus the misbehaving paths listed in the script
// (/_/bytes/N, /_/nolength/N, /_/empty, /_/status/CODE, /_/redirect?to=PATH,
// /_/cut/A/S, /_/stall/A/S, /_/slow/N?chunk=C&delay_ms=D, /_/trickle/N?delay_ms=D,
// /_/slowhead/LINES?delay_ms=D, /_/fakestatus, /_/length?value=V&send=N,
// /_/partial/TOTAL/SENT, /_/gzip/N; a fixture NAME.302 redirects NAME to the address it holds).
// With a certificate it speaks https only.
class HttpServerProcess {
public:
    HttpServerProcess() = default;
    ~HttpServerProcess();
    HttpServerProcess(const HttpServerProcess&) = delete;
    HttpServerProcess& operator=(const HttpServerProcess&) = delete;

    // Starts the server on a free port and waits until it listens. False (with
    // errorString()) when it could not start within the time-out.
    bool start(const QString& fixtureRoot = QString(), int timeoutMs = 10000);
    // Makes the next start() serve https with this certificate and key (PEM files).
    void useCertificate(const QString& certFile, const QString& keyFile);
    void stop();

    bool isRunning() const;
    int port() const { return m_port; }
    // "127.0.0.1:PORT" (or "https://127.0.0.1:PORT"), as the configuration writes hosts.
    QString host() const;
    QString url(const QString& path) const; // "http://127.0.0.1:PORT" + path, or https
    QString errorString() const { return m_error; }

    // Requests served so far, oldest first, each as "GET /path?query".
    QStringList requests() const;
    void clearRequests();
    // The same, as paths alone ("/tessal/view.htm").
    QStringList requestedPaths() const;

    // Path of the server script, for callers that run it themselves (benchmarks).
    static QString scriptPath();

private:
    QProcess m_process;
    QTemporaryDir m_logDir;
    QString m_logFile;
    QString m_certFile;
    QString m_keyFile;
    int m_port = 0;
    QString m_error;
};
