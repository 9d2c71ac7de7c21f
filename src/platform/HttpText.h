#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct HttpTextResult {
    bool ok = false;       // a response with a 2xx status arrived in time
    bool complete = false; // the whole response arrived, whatever its status
    int status = 0;        // HTTP status, 0 when none arrived; set for a cut-off body too
    QByteArray body;       // the body as received (error pages included)
    QString error;
};

// A synchronous GET that gives up after timeoutMs in total (connecting included), so a dead
// or silent host cannot hold the caller for longer than that.
HttpTextResult fetchText(const QString& url, int timeoutMs);

} // namespace platform
