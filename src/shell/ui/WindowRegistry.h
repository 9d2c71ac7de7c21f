#pragma once

#include "platform/EventPump.h"
#include "shell/ui/AppWindow.h"

#include <typeindex>
#include <typeinfo>

// The window registry: one instance per window class and process. Touching a window that is
// not loaded creates it and runs its load handler without showing it; show() is modeless;
// unloading hides it and destroys it, so the next touch loads it afresh. When the last
// loaded window is unloaded the program ends (once setQuitWhenEmpty(true) was called, as the
// program does).
namespace WindowRegistry {

namespace detail {
AppWindow* find(std::type_index type);
void add(std::type_index type, AppWindow* window);
void centreIfUnplaced(AppWindow* window);
void keepTopmostAbove();
} // namespace detail

template <class T> bool isLoaded() {
    return detail::find(typeid(T)) != nullptr;
}

template <class T> T& get() {
    if (AppWindow* existing = detail::find(typeid(T)))
        return static_cast<T&>(*existing);
    T* window = new T();
    detail::add(typeid(T), window);
    // The load handler may unload the window again (the start-up window does); the object
    // itself lives on until control is back in the event loop, so the reference stays valid.
    window->onLoad();
    return *window;
}

template <class T> T& show() {
    T& window = get<T>();
    if (isLoaded<T>()) {
        detail::centreIfUnplaced(&window);
        window.show();
        window.raise();
        window.activateWindow();
        detail::keepTopmostAbove();
    }
    return window;
}

void unload(AppWindow* window);

template <class T> void unload() {
    if (AppWindow* window = detail::find(typeid(T)))
        unload(window);
}

int loadedCount();

// Ends the program the way a direct end would: every window is unloaded and the event loop
// told to quit.
void endProgram();
void unloadAll();

void setQuitWhenEmpty(bool quit);

// Runs pending deletions of unloaded windows (for tests, which have no running loop).
void flushUnloaded();

// Held by every operation that yields to the event loop (a download, the repair, the update)
// for as long as it runs, naming the window it started from. Meanwhile the user may press
// anything, including what unloads that window, whose handler is still on the stack below the
// yield: an unload then hides the window at once but destroys it only once the last operation
// naming it has unwound. Other windows are not held: each waits only for its own operations.
// Operations report to their window through a QPointer or the registry, never a bare pointer
// kept across a yield. Holding one is what allows platform::pumpEvents() to run.
class LongOperation {
public:
    explicit LongOperation(AppWindow& window);
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    static bool anyRunning();
    static bool anyRunningFor(const AppWindow& window);

private:
    AppWindow* m_window; // a key only: the window may be mid-destruction when this ends
    platform::YieldPermit m_permit;
};

// Held by work that must end before the program does, whether it ends or is told: a keyword
// report on its way, a history rewrite. While one is held, the program's end (its last window
// closed, or endProgram()) waits; it comes when the last one goes, unless a window was opened
// meanwhile. Such work is bounded by its own time limit.
class ProgramEndWait {
public:
    ProgramEndWait();
    ~ProgramEndWait();
    ProgramEndWait(const ProgramEndWait&) = delete;
    ProgramEndWait& operator=(const ProgramEndWait&) = delete;

    static bool anyHeld();
};

} // namespace WindowRegistry
