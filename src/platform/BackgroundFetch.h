#pragma once

#include "platform/HttpText.h"

#include <QObject>

#include <functional>
#include <optional>

namespace platform {

// Runs fetchText off the caller's thread, so the caller never waits for the network. `done`
// (when given) runs on `receiver`'s thread with the answer, unless `receiver` is gone by then.
// Call it from a thread with an event loop.
//
// With a fetch helper in the environment (Environment::fetchHelper), the fetch runs in a child
// process, that program started with the arguments answerFetchHelper() takes; it fetches and
// writes the answer to its standard output. The HTTP and TLS libraries then load into a process
// that ends with the fetch instead of staying in this one for good (about 8 MiB of a small
// window program's memory). Without one, the fetch runs on a thread of this process. A fetch still
// under way when the application quits is ended (a child) or waited for (a thread; its time-out
// bounds the wait), so a transfer never outlives the libraries it runs on.
void fetchTextInBackground(const QString& url, int timeoutMs, QObject* receiver,
                           std::function<void(const HttpTextResult&)> done = {});

// The helper's side, for the top of a program's main(): when the arguments are
// "PROGRAM --fetch-text URL TIMEOUT_MS", does the fetch, writes the answer to standard output
// and returns the exit status; otherwise does nothing and returns std::nullopt.
std::optional<int> answerFetchHelper(int argc, char** argv);

// The answer's form between the helper and the program.
QByteArray encodeFetchAnswer(const HttpTextResult& result);
// std::nullopt for anything but a whole, well-formed answer.
std::optional<HttpTextResult> decodeFetchAnswer(const QByteArray& bytes);

} // namespace platform
