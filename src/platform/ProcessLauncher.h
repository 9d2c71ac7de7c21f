#pragma once

#include <QString>
#include <QStringList>

#include "platform/Result.h"

namespace platform {

enum class WindowStyle { Hidden, Normal, MinimizedFocus };

// Starts a program as a detached child from an argument vector, never through a shell, and
// does not wait for it. A Windows executable (MZ header) runs through wine when wine is
// installed. The window style is passed on where the child can honour it. The child's
// process id, or why it could not be started.
Result<qint64> startProgram(const QString& program, const QStringList& arguments = {},
                            WindowStyle style = WindowStyle::Normal);

} // namespace platform
