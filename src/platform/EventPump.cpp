#include "platform/EventPump.h"

#include <QCoreApplication>

namespace platform {

namespace {
std::function<void()>& current() {
    static std::function<void()> pump;
    return pump;
}
} // namespace

void pumpEvents() {
    if (current())
        current()();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void setEventPump(std::function<void()> pump) { current() = std::move(pump); }

} // namespace platform
