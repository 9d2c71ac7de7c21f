#include "platform/EventPump.h"

#include "platform/Environment.h"

#include <QCoreApplication>

#include <time.h>

namespace platform {

namespace {

int heldPermits = 0; // the user-interface thread's only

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
    if (yieldsChecked() && heldPermits == 0)
        qFatal("pumpEvents() without a held long operation: the handlers it runs could destroy "
               "what the yielding work still uses");
    if (const auto& pump = environment().eventPump)
        pump();
    else
        qtPump();
}

void setEventPump(std::function<void()> pump) {
    environment().eventPump = std::move(pump);
}

YieldPermit::YieldPermit() {
    ++heldPermits;
}

YieldPermit::~YieldPermit() {
    --heldPermits;
}

bool YieldPermit::held() {
    return heldPermits > 0;
}

bool yieldsChecked() {
#if defined(ORVALIN_SANITIZE) || !defined(NDEBUG)
    return true;
#else
    return false;
#endif
}

} // namespace platform
