#include "platform/SodiumLibrary.h"

#include <sodium/core.h>

#include <dlfcn.h>

namespace platform {

namespace {

// The soname of libsodium 1.0.x; the package depends on the matching libsodium23.
constexpr const char* kSoname = "libsodium.so.23";

struct Opened {
    SodiumLibrary library{};
    QString error;
    bool ok = false;
};

template <typename Function>
bool resolve(void* handle, const char* name, Function& function, QString& error) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        error = QStringLiteral("%1 lacks %2").arg(QLatin1String(kSoname), QLatin1String(name));
    return function != nullptr;
}

Opened open() {
    Opened opened;
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        opened.error = QStringLiteral("cannot load %1: %2")
                           .arg(QLatin1String(kSoname), QString::fromLocal8Bit(dlerror()));
        return opened;
    }
    decltype(&::sodium_init) init = nullptr;
    if (!resolve(handle, "sodium_init", init, opened.error) ||
        !resolve(handle, "crypto_sign_ed25519_verify_detached",
                 opened.library.crypto_sign_ed25519_verify_detached, opened.error))
        return opened;
    // 0 the first time, 1 when already initialised; -1 is a failure.
    if (init() < 0) {
        opened.error = QStringLiteral("%1 could not be initialised").arg(QLatin1String(kSoname));
        return opened;
    }
    opened.ok = true;
    return opened;
}

} // namespace

const SodiumLibrary* sodiumLibrary(QString* error) {
    static const Opened opened = open(); // once, whichever thread asks first
    if (!opened.ok && error)
        *error = opened.error;
    return opened.ok ? &opened.library : nullptr;
}

} // namespace platform
