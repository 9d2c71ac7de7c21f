#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace platform {

namespace {

std::function<void()>& current() {
    static std::function<void()> pump;
    return pump;
}

// Running the Qt event loop costs microseconds even when nothing is pending; a download
// yields after every 512 bytes, hundreds of thousands of times for a large file. Running it
// at most once per millisecond keeps the window responsive (a stop click is seen within a
// millisecond) without the loop dominating the transfer.
void qtPump() {
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.nsecsElapsed() < 1'000'000)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    sinceLast.start();
}

} // namespace

void pumpEvents() {
    if (current())
        current()();
    else
        qtPump();
}

void setEventPump(std::function<void()> pump) {
    current() = std::move(pump);
}

} // namespace platform
