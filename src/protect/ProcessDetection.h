#pragma once

#include <QString>

#include "platform/Result.h"

// Whether a process with the executable file name `executableName` (no folder, letter case
// ignored) runs on this computer. The list is read afresh at every call. Fails when the
// process list cannot be read, so the caller decides what an unknown state shows.
platform::Result<bool> isProcessRunning(const QString& executableName);
