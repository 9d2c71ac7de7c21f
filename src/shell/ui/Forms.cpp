#include "shell/ui/Forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <map>

namespace Forms {

namespace {

struct Registry {
    std::map<std::type_index, QPointer<Form>> loaded;
    bool quitWhenEmpty = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

namespace detail {

Form* find(std::type_index type) {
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

void add(std::type_index type, Form* form) {
    registry().loaded[type] = form;
}

// A window the program did not place opens in the middle of the screen's work area, as the
// windows were designed to; a window manager may still place it otherwise.
void centreIfUnplaced(Form* form) {
    if (form->isVisible() || form->testAttribute(Qt::WA_Moved))
        return;
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

// Topmost windows stay above the ones shown after them even where no window manager
// enforces the hint.
void keepTopmostAbove() {
    for (const auto& [type, form] : registry().loaded) {
        if (form && form->isVisible() && form->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            form->raise();
    }
}

} // namespace detail

void unload(Form* form) {
    if (!form)
        return;
    auto& loaded = registry().loaded;
    auto it = loaded.begin();
    while (it != loaded.end() && it->second.data() != form)
        ++it;
    if (it == loaded.end())
        return; // already unloaded
    loaded.erase(it);
    form->Form_Unload();
    form->hide();
    form->deleteLater();
    if (registry().quitWhenEmpty && loadedCount() == 0)
        QCoreApplication::exit(0);
}

int loadedCount() {
    int count = 0;
    for (const auto& [type, form] : registry().loaded)
        count += form ? 1 : 0;
    return count;
}

void unloadAll() {
    while (!registry().loaded.empty()) {
        auto it = registry().loaded.begin();
        if (Form* form = it->second.data())
            unload(form);
        else
            registry().loaded.erase(it);
    }
}

void endProgram() {
    unloadAll();
    QCoreApplication::exit(0);
}

void setQuitWhenEmpty(bool quit) {
    registry().quitWhenEmpty = quit;
}

void flushUnloaded() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace Forms
