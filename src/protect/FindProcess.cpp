#include "protect/FindProcess.h"

#include "platform/ProcessList.h"

std::optional<bool> FindProcess(const QString& ProcessName) {
    return platform::anyProcess(platform::procRoot(), [&](const platform::ProcessEntry& process) {
        return platform::processHasName(process, ProcessName);
    });
}
