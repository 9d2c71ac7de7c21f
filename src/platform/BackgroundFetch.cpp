#include "platform/BackgroundFetch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace platform {

void fetchTextInBackground(const QString& url, int timeoutMs, QObject* receiver,
                           std::function<void(const HttpTextResult&)> done) {
    QPointer<QObject> target(receiver);
    QThread* worker = QThread::create([url, timeoutMs, target, done = std::move(done)] {
        const HttpTextResult result = fetchText(url, timeoutMs);
        if (!done || !target)
            return;
        // Queued to the receiver's thread; dropped there if the receiver went meanwhile.
        QMetaObject::invokeMethod(
            target.data(),
            [target, done, result] {
                if (target)
                    done(result);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    worker->start();
}

} // namespace platform
