#pragma once

#include "platform/Background.h"

#include <QByteArray>
#include <QString>

#include <functional>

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

// fetchText on a thread of its own (runInBackground), so the caller's thread never waits for
// the network; `done` (when given) gets the answer on the application's thread unless
// `receiver` is gone by then.
inline void fetchTextInBackground(const QString& url, int timeoutMs, QObject* receiver,
                                  std::function<void(const HttpTextResult&)> done = {}) {
    runInBackground<HttpTextResult>(
        receiver, [url, timeoutMs] { return fetchText(url, timeoutMs); },
        done ? std::function<void(HttpTextResult)>(
                   [done = std::move(done)](HttpTextResult answer) { done(answer); })
             : std::function<void(HttpTextResult)>());
}

} // namespace platform
