#include "platform/Background.h"

#include <QCoreApplication>
#include <QThread>

namespace platform::detail {

void startWorker(std::function<void()> job) {
    QThread* worker = QThread::create(std::move(job));
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    worker->start();
}

void postToApplicationThread(std::function<void()> call) {
    // The application object outlives every window, so it can carry the call across.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

} // namespace platform::detail
