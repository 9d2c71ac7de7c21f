#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <functional>
#include <thread>

// Runs `work` on a thread of its own and hands its result to `done` on the thread of
// `receiver` (the user-interface thread). When the receiver is gone by then, the result is
// dropped: a window closed meanwhile is never reached through a stale pointer.
template <class Result>
void runInBackground(QObject* receiver, std::function<Result()> work,
                     std::function<void(Result)> done) {
    const QPointer<QObject> target(receiver);
    std::thread([target, work = std::move(work), done = std::move(done)]() mutable {
        Result result = work();
        // The application object outlives every window; `target` is only looked at on its
        // thread, where the receiver cannot vanish in between.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, done = std::move(done), result = std::move(result)]() mutable {
                if (target)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    }).detach();
}
