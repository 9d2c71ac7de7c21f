#include "platform/Environment.h"

#include "platform/AppDir.h"

namespace platform {

Environment& environment() {
    static Environment installed;
    return installed;
}

void installEnvironment(Environment environment) {
    platform::environment() = std::move(environment);
}

Environment systemEnvironment(const QString& chosenAppDir) {
    // Where the settings file lies depends on the folder, so it is read with the folder in place.
    ScopedEnvironment building;
    setAppDir(chosenAppDir);
    building->config = loadConfig(configFile());
    building->drives = systemDriveTable(building->config.drives);
    return *building;
}

ScopedEnvironment::ScopedEnvironment(Environment environment)
    : m_previous(std::exchange(platform::environment(), std::move(environment))) {}

ScopedEnvironment::~ScopedEnvironment() {
    platform::environment() = std::move(m_previous);
}

} // namespace platform
