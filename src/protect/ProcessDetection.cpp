/*
 * Asks anyProcess whether any listed process has this name; a read failure is passed through.
 */
#include "protect/ProcessDetection.h"

#include "platform/ProcessList.h"

platform::Result<bool> isProcessRunning(const QString& executableName) {
    return platform::anyProcess(platform::procRoot(), [&](const platform::ProcessEntry& process) {
        return platform::processHasName(process, executableName);
    });
}
