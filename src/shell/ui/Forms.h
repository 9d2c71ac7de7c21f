#pragma once

#include "shell/ui/Form.h"

#include <typeindex>
#include <typeinfo>

// The window registry: one instance per window class and process. Touching a window that is
// not loaded creates it and runs its load handler without showing it; show() is modeless;
// unloading destroys it, so the next touch loads it afresh. When the last loaded window is
// unloaded the program ends (once setQuitWhenEmpty(true) was called, as the program does).
namespace Forms {

namespace detail {
Form* find(std::type_index type);
void add(std::type_index type, Form* form);
void centreIfUnplaced(Form* form);
void keepTopmostAbove();
} // namespace detail

template <class T> bool isLoaded() {
    return detail::find(typeid(T)) != nullptr;
}

template <class T> T& get() {
    if (Form* existing = detail::find(typeid(T)))
        return static_cast<T&>(*existing);
    T* form = new T();
    detail::add(typeid(T), form);
    // The load handler may unload the window again (the start-up window does); the object
    // itself lives on until the event loop deletes it, so the reference stays valid here.
    form->Form_Load();
    return *form;
}

template <class T> T& show() {
    T& form = get<T>();
    if (isLoaded<T>()) {
        detail::centreIfUnplaced(&form);
        form.show();
        form.raise();
        form.activateWindow();
        detail::keepTopmostAbove();
    }
    return form;
}

void unload(Form* form);

template <class T> void unload() {
    if (Form* form = detail::find(typeid(T)))
        unload(form);
}

int loadedCount();

// Ends the program the way a direct end would: every window is unloaded and the event loop
// told to quit.
void endProgram();
void unloadAll();

void setQuitWhenEmpty(bool quit);

// Runs pending deletions of unloaded windows (for tests, which have no running loop).
void flushUnloaded();

} // namespace Forms
