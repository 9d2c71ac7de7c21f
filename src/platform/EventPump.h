#pragma once

#include <functional>

namespace platform {

// Lets long work on the user-interface thread yield so other handlers (a stop button) run.
// The program pumps the Qt event loop; tests may install their own pump.
void pumpEvents();
void setEventPump(std::function<void()> pump); // empty restores the Qt pump

// Held for as long as work that yields through pumpEvents() runs. The handlers a pump runs may
// close what the work started from, while its code is still on the stack below the pump;
// whoever holds a permit has made sure nothing the work still uses goes away meanwhile (each of
// the windows' long operations holds one). Pumping with none held is a fault: debug and
// sanitizer builds stop the program there, naming it.
class YieldPermit {
public:
    YieldPermit();
    ~YieldPermit();
    YieldPermit(const YieldPermit&) = delete;
    YieldPermit& operator=(const YieldPermit&) = delete;

    static bool held();
};

// Whether this build stops at a pump without a permit (debug and sanitizer builds do).
bool yieldsChecked();

} // namespace platform
