#pragma once

#include "platform/HttpText.h"

#include <QObject>

#include <functional>

namespace platform {

// Runs fetchText on a thread of its own, so the caller's thread never waits for the network.
// `done` (when given) runs on `receiver`'s thread with the answer, unless `receiver` is gone
// by then. A fetch still under way when the application quits is waited for (its time-out
// bounds the wait), so a transfer never outlives the libraries it runs on.
void fetchTextInBackground(const QString& url, int timeoutMs, QObject* receiver,
                           std::function<void(const HttpTextResult&)> done = {});

} // namespace platform
