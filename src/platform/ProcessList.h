#pragma once

#include <QString>

#include "platform/Result.h"

#include <functional>

namespace platform {

// One running process as the kernel describes it under /proc.
struct ProcessEntry {
    qint64 pid = 0;
    QString exeName;   // basename of the executable's path; empty when it cannot be read
    QString argv0Name; // basename of argv[0], split on '/' and '\'
    QString comm;      // the kernel's short name (at most 15 characters)
};

// Reads the process list afresh from the given /proc root and walks it until `stop` returns
// true. Processes that vanish or hide their details are seen with what could be read.
// Returns whether the walk stopped at a process, or a failure when the list itself cannot
// be read (no such folder, no rights).
Result<bool> anyProcess(const QString& procRoot,
                        const std::function<bool(const ProcessEntry&)>& stop);

// Whether an entry carries the executable file name `name`, ignoring letter case. The
// short kernel name is trusted only for names short enough not to have been cut off.
bool processHasName(const ProcessEntry& entry, const QString& name);

// Basename of a path written with either kind of separator.
QString baseNameOfCommand(const QString& path);

// Tests only: read another /proc root (a folder that does not exist makes the list unreadable).
void setProcRoot(const QString& root); // empty restores /proc
QString procRoot();

} // namespace platform
