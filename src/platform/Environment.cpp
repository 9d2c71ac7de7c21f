#include "platform/Environment.h"

namespace platform {

Environment& environment() {
    static Environment installed;
    return installed;
}

void installEnvironment(Environment environment) {
    platform::environment() = std::move(environment);
}

ScopedEnvironment::ScopedEnvironment(Environment environment)
    : m_previous(std::exchange(platform::environment(), std::move(environment))) {}

ScopedEnvironment::~ScopedEnvironment() {
    platform::environment() = std::move(m_previous);
}

} // namespace platform
