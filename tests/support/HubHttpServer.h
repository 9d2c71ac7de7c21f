#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A real HTTP server on 127.0.0.1 (Python's http.server) serving a folder, whose request
// log a test can read back.
class HubHttpServer {
public:
    explicit HubHttpServer(const QString& rootFolder);
    ~HubHttpServer();

    bool isRunning() const { return port_ > 0; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // Paths requested so far ("/tessal/view.htm"), in order.
    QStringList requestedPaths();

private:
    QProcess process_;
    int port_ = 0;
    QString log_;
};
