#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace platform {

// One running process as the kernel describes it under /proc.
struct ProcessEntry {
    qint64 pid = 0;
    QString exeName;   // basename of the executable's path; empty when it cannot be read
    QString argv0Name; // basename of argv[0], split on '/' and '\'
    QString comm;      // the kernel's short name (at most 15 characters)
};

// Reads the process list afresh from the given /proc root. Processes that vanish or hide
// their details are listed with what could be read. Returns nothing when the list itself
// cannot be read (no such folder, no rights).
std::optional<QList<ProcessEntry>>
readProcessList(const QString& procRoot = QStringLiteral("/proc"));

// Whether an entry carries the executable file name `name`, ignoring letter case. The
// short kernel name is trusted only for names short enough not to have been cut off.
bool processHasName(const ProcessEntry& entry, const QString& name);

// Basename of a path written with either kind of separator.
QString baseNameOfCommand(const QString& path);

// Tests only: read another /proc root (a folder that does not exist makes the list unreadable).
void setProcRoot(const QString& root); // empty restores /proc
QString procRoot();

} // namespace platform
