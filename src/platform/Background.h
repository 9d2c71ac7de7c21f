#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace platform {

namespace detail {
// Runs job on a thread of its own. A job still running when the application quits is
// waited for, so work (a transfer, a file rewrite) never outlives the libraries it uses.
void startWorker(std::function<void()> job);
// Queues call to the application object's thread; dropped when there is no application.
void postToApplicationThread(std::function<void()> call);
} // namespace detail

// Runs `work` on a thread of its own and hands its result to `done` (when given) on the
// application's thread (the user-interface thread). When `receiver` is gone by then, the
// result is dropped: a window closed meanwhile is never reached through a stale pointer.
//
// The receiver is only looked at on the application's thread, where it cannot be destroyed
// between the look and the call; the worker never touches it, not even as the context of
// the queued call.
template <class Result>
void runInBackground(QObject* receiver, std::function<Result()> work,
                     std::function<void(Result)> done = {}) {
    const QPointer<QObject> target(receiver);
    detail::startWorker([target, work = std::move(work), done = std::move(done)]() mutable {
        Result result = work();
        if (!done)
            return;
        detail::postToApplicationThread(
            [target, done = std::move(done), result = std::move(result)]() mutable {
                if (target)
                    done(std::move(result));
            });
    });
}

} // namespace platform
