#pragma once

#include <functional>

namespace platform {

// Lets long work on the user-interface thread yield so other handlers (a stop button) run.
// The program pumps the Qt event loop; tests may install their own pump.
void pumpEvents();
void setEventPump(std::function<void()> pump); // empty restores the Qt pump

} // namespace platform
