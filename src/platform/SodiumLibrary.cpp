#include "platform/SodiumLibrary.h"

#include "platform/RuntimeLibrary.h"

#include <sodium/core.h>

namespace platform {

namespace {

// The soname of libsodium 1.0.x; the package depends on the matching libsodium23.
constexpr const char* kSoname = "libsodium.so.23";

using Opened = RuntimeLibrary<SodiumLibrary>;

Opened open() {
    Opened opened;
    void* handle = opened.open(kSoname);
    decltype(&::sodium_init) init = nullptr;
    if (!handle || !opened.resolve(handle, kSoname, "sodium_init", init) ||
        !opened.resolve(handle, kSoname, "crypto_sign_ed25519_verify_detached",
                        opened.table.crypto_sign_ed25519_verify_detached))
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
    return opened.get(error);
}

} // namespace platform
