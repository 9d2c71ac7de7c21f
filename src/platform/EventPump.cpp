#include "platform/EventPump.h"

#include "platform/Environment.h"

#include <QCoreApplication>

#include <time.h>

namespace platform {

namespace {

// Running the Qt event loop costs microseconds even when nothing is pending; a download
// yields after every 512 bytes, hundreds of thousands of times for a large file. Running it
// at most once per clock tick (a few milliseconds) keeps the window responsive without the
// loop dominating the transfer. The coarse clock is read from memory, where the precise one
// costs a measurable share of a fast download at this rate of calls.
qint64 coarseMonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void qtPump() {
    static qint64 last = -1;
    const qint64 now = coarseMonotonicNs();
    if (last >= 0 && now - last < 1'000'000)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    last = coarseMonotonicNs();
}

} // namespace

void pumpEvents() {
    if (const auto& pump = environment().eventPump)
        pump();
    else
        qtPump();
}

void setEventPump(std::function<void()> pump) {
    environment().eventPump = std::move(pump);
}

} // namespace platform
