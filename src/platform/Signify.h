#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>

// Detached Ed25519 signatures in the signify format, the way the makers sign the programs
// the update and the repair put in place (`signify-openbsd -S -s KEY.sec -m FILE`).
//
// A public key is one base64 line: "Ed", an 8-byte key number and the 32-byte key. A
// signature file is two lines, "untrusted comment: ..." and one base64 line: "Ed", the key
// number and the 64-byte signature of the file's bytes. The comment is not signed and means
// nothing here. The cryptography is libsodium's (SodiumLibrary.h); this file only reads the
// formats, strictly: anything but the exact layout signify writes is refused.
namespace platform {

struct SignifyKey {
    std::array<std::uint8_t, 8> keyNumber{};
    std::array<std::uint8_t, 32> publicKey{};
};

struct SignifySignature {
    std::array<std::uint8_t, 8> keyNumber{};
    std::array<std::uint8_t, 64> signature{};
};

// The base64 line of a public key file ("RWQ..."), spaces around it allowed.
std::optional<SignifyKey> parseSignifyKey(QByteArrayView line);

// A whole detached signature file: the comment line, the base64 line, each ended by a line
// feed, and nothing after them.
std::optional<SignifySignature> parseSignifySignature(QByteArrayView file);

// The key number as signify prints it in hexadecimal.
QByteArray keyNumberText(const std::array<std::uint8_t, 8>& number);

// Whether `signatureFile` is `key`'s valid signature of `message`. The failure says why: a
// signature file that cannot be read, one made with another key number, a signature that
// does not match (another file, another key, altered bytes), or libsodium missing.
Result<> verifySignify(const SignifyKey& key, QByteArrayView signatureFile, QByteArrayView message);

} // namespace platform
