#pragma once

#include "platform/Config.h"
#include "platform/DriveTable.h"

#include <QString>

#include <functional>

namespace platform {

class MessageBoxPresenter;
class UrlOpener;

// Everything the ground floor keeps per process, in one value: main() builds it and installs
// it once; a test installs its own for its lifetime with ScopedEnvironment. The accessors of
// each service (appDir(), config(), driveTable(), procRoot(), pumpEvents(), msgBox(),
// urlOpener(), fetchTextInBackground()) read from the installed environment; an empty member means
// the service's default.
struct Environment {
    QString appDir;    // the application folder; empty: the installed or build-tree folder
    Config config;     // orvalin.ini as read at start
    DriveTable drives; // letters D..Z
    QString procRoot;  // the process list's root; empty: /proc
    std::function<void()> eventPump;             // empty: the Qt event loop
    MessageBoxPresenter* messageBoxes = nullptr; // takes every box (tests record with it)
    MessageBoxPresenter* dialogBoxes = nullptr;  // shows boxes when nobody else takes them
    UrlOpener* urlOpener = nullptr;              // empty: the desktop's own opener
    // The program that runs fetchTextInBackground()'s fetches in a child process (see
    // answerFetchHelper()); empty: a thread of this process.
    QString fetchHelper;
};

// The environment of a running program: the chosen application folder (empty: the default
// one), the settings file of that layout, and the configured drive letters plus the real
// removable mounts. Message boxes are the caller's to add.
Environment systemEnvironment(const QString& chosenAppDir);

// The installed environment (a default one until something is installed).
Environment& environment();
void installEnvironment(Environment environment);

// Installs an environment for its lifetime and puts the previous one back afterwards, so a
// test leaves the process as it found it whatever it changed in between.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(Environment environment = {});
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    Environment& operator*() const { return platform::environment(); }
    Environment* operator->() const { return &platform::environment(); }

private:
    Environment m_previous;
};

} // namespace platform
