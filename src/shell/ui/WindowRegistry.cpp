#include "shell/ui/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <map>

namespace WindowRegistry {

namespace {

struct Registry {
    std::map<std::type_index, QPointer<AppWindow>> loaded;
    bool quitWhenEmpty = false;
    // Per window, the long operations naming it; a window unloaded while it has any waits in
    // awaitingDestruction until its last one ends.
    std::map<const AppWindow*, int> runningOperations;
    std::map<const AppWindow*, QPointer<AppWindow>> awaitingDestruction;
    int endWaits = 0;
    bool endWaiting = false; // the program ended while work it waits for was still running
};

Registry& registry() {
    static Registry r;
    return r;
}

void exitOnceWaitsAreOver() {
    if (registry().endWaits > 0) {
        registry().endWaiting = true;
        return;
    }
    registry().endWaiting = false;
    QCoreApplication::exit(0);
}

void quitIfEmpty() {
    if (registry().quitWhenEmpty && loadedCount() == 0)
        exitOnceWaitsAreOver();
}

} // namespace

namespace detail {

AppWindow* find(std::type_index type) {
    auto& loaded = registry().loaded;
    const auto it = loaded.find(type);
    if (it == loaded.end())
        return nullptr;
    if (!it->second) { // destroyed behind the registry's back
        loaded.erase(it);
        return nullptr;
    }
    return it->second.data();
}

void add(std::type_index type, AppWindow* window) {
    registry().loaded[type] = window;
}

// A window the program did not place opens in the middle of the screen's work area, as the
// windows were designed to; a window manager may still place it otherwise.
void centreIfUnplaced(AppWindow* window) {
    if (window->isVisible() || window->testAttribute(Qt::WA_Moved))
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// Topmost windows stay above the ones shown after them even where no window manager
// enforces the hint.
void keepTopmostAbove() {
    for (const auto& [type, window] : registry().loaded) {
        if (window && window->isVisible() &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            window->raise();
    }
}

} // namespace detail

void unload(AppWindow* window) {
    if (!window)
        return;
    auto& loaded = registry().loaded;
    auto it = loaded.begin();
    while (it != loaded.end() && it->second.data() != window)
        ++it;
    if (it == loaded.end())
        return; // already unloaded
    loaded.erase(it);
    window->onUnload();
    window->hide();
    if (LongOperation::anyRunningFor(*window))
        registry().awaitingDestruction[window] = window;
    else
        window->deleteLater();
    quitIfEmpty();
}

int loadedCount() {
    int count = 0;
    for (const auto& [type, window] : registry().loaded)
        count += window ? 1 : 0;
    return count;
}

void unloadAll() {
    while (!registry().loaded.empty()) {
        auto it = registry().loaded.begin();
        if (AppWindow* window = it->second.data())
            unload(window);
        else
            registry().loaded.erase(it);
    }
}

void endProgram() {
    unloadAll();
    exitOnceWaitsAreOver();
}

void setQuitWhenEmpty(bool quit) {
    registry().quitWhenEmpty = quit;
}

void flushUnloaded() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LongOperation::LongOperation(AppWindow& window) : m_window(&window) {
    ++registry().runningOperations[m_window];
}

LongOperation::~LongOperation() {
    auto& running = registry().runningOperations;
    const auto it = running.find(m_window);
    if (it == running.end() || --it->second > 0)
        return;
    running.erase(it);
    // The deletion is posted, so it runs after the handler that held this operation has
    // returned to the event loop.
    auto& awaiting = registry().awaitingDestruction;
    if (const auto pending = awaiting.find(m_window); pending != awaiting.end()) {
        const QPointer<AppWindow> window = pending->second;
        awaiting.erase(pending);
        if (window)
            window->deleteLater();
    }
}

bool LongOperation::anyRunning() {
    return !registry().runningOperations.empty();
}

bool LongOperation::anyRunningFor(const AppWindow& window) {
    return registry().runningOperations.contains(&window);
}

ProgramEndWait::ProgramEndWait() {
    ++registry().endWaits;
}

ProgramEndWait::~ProgramEndWait() {
    if (--registry().endWaits > 0 || !registry().endWaiting)
        return;
    // A window opened meanwhile (a message about the work) keeps the program going as usual.
    if (loadedCount() == 0 || !registry().quitWhenEmpty)
        exitOnceWaitsAreOver();
    else
        registry().endWaiting = false;
}

bool ProgramEndWait::anyHeld() {
    return registry().endWaits > 0;
}

} // namespace WindowRegistry
