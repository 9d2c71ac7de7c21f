#pragma once

#include <QString>
#include <QStringList>

namespace platform {

enum class WindowStyle { Hidden, Normal, MinimizedFocus };

struct LaunchResult {
    bool ok = false;
    qint64 pid = 0;
    QString error;
};

// Starts a program as a detached child from an argument vector, never through a shell, and
// does not wait for it. A Windows executable (MZ header) runs through wine when wine is
// installed. The window style is passed on where the child can honour it.
LaunchResult startProgram(const QString& program, const QStringList& arguments = {},
                          WindowStyle style = WindowStyle::Normal);

} // namespace platform
