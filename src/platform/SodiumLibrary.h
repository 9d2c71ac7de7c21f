#pragma once

#include <sodium/crypto_sign_ed25519.h>

#include <QString>

namespace platform {

// libsodium, opened the first time a signature is checked instead of being linked to the
// program: like libcurl (CurlLibrary.h), a start-up that verifies nothing never loads it.
// Only a download that is to be put in place checks a signature, and then libcurl has just
// run, so opening this small library costs nothing anyone notices.
//
// The members have libsodium's own signatures; call them as the functions of the same name.
struct SodiumLibrary {
    decltype(&::crypto_sign_ed25519_verify_detached) crypto_sign_ed25519_verify_detached;
};

// The library, opened and initialised once for the whole program (safe from any thread);
// nullptr when it cannot be opened, lacks a function or fails to initialise, with the reason
// in *error. It stays loaded until the program ends.
const SodiumLibrary* sodiumLibrary(QString* error = nullptr);

} // namespace platform
