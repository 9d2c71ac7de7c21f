/*
 * Reads the process list afresh and reports whether any entry has that name, or nothing when the
 * list is unreadable.
 */
#include "protect/FindProcess.h"

#include "platform/ProcessList.h"

std::optional<bool> FindProcess(const QString& ProcessName) {
    const auto processes = platform::readProcessList(platform::procRoot());
    if (!processes)
        return std::nullopt;
    for (const platform::ProcessEntry& process : *processes) {
        if (platform::processHasName(process, ProcessName))
            return true;
    }
    return false;
}
