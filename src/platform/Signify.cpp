/*
 * Reads signify public keys and detached signatures strictly, then checks a signature with
 * libsodium. Both parsers decode through strictBase64, which demands the exact decoded size and
 * the "Ed" prefix. They then copy the key number and the payload from just after that two-byte
 * prefix. verifySignify parses the signature and compares key numbers before loading libsodium, so
 * a wrong key is reported even where the library is missing; only then does it run the Ed25519
 * check.
 */
#include "platform/Signify.h"

#include "platform/SodiumLibrary.h"

#include <cstring>

namespace platform {

namespace {

constexpr QByteArrayView kAlgorithm = "Ed";
constexpr QByteArrayView kCommentPrefix = "untrusted comment: ";
// signify's own limit for the comment after the prefix.
constexpr qsizetype kMaxCommentLength = 1024;

// Base64 exactly as signify writes it: the standard alphabet with padding, nothing else, so
// one text decodes to one value only.
std::optional<QByteArray> strictBase64(QByteArrayView text, qsizetype expectedSize) {
    const QByteArray encoded = text.toByteArray();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // Re-encoding and comparing refuses any text whose re-encoding differs from it, so each value
    // has exactly one accepted text. The size check also keeps first() below within the decoded
    // bytes.
    if (!decoded || decoded.decoded.size() != expectedSize || decoded.decoded.toBase64() != encoded)
        return std::nullopt;
    if (QByteArrayView(decoded.decoded).first(kAlgorithm.size()) != kAlgorithm)
        return std::nullopt;
    return decoded.decoded;
}

// Copies exactly N bytes; callers rely on strictBase64's size check to keep offset plus N within
// `from`, for example 10 + 32 = 42 for a key.
template <std::size_t N>
void copyInto(std::array<std::uint8_t, N>& target, const QByteArray& from, qsizetype offset) {
    std::memcpy(target.data(), from.constData() + offset, N);
}

} // namespace

std::optional<SignifyKey> parseSignifyKey(QByteArrayView line) {
    SignifyKey key;
    // The expected size is 2 + 8 + 32 = 42 bytes.
    const std::optional<QByteArray> raw =
        strictBase64(line.trimmed(), 2 + qsizetype(key.keyNumber.size() + key.publicKey.size()));
    if (!raw)
        return std::nullopt;
    copyInto(key.keyNumber, *raw, 2);
    copyInto(key.publicKey, *raw, 2 + qsizetype(key.keyNumber.size()));
    return key;
}

std::optional<SignifySignature> parseSignifySignature(QByteArrayView file) {
    // The comment's length is counted from the prefix's end: with the 19-character prefix, a line
    // feed at index 1043 leaves 1024 characters, the most accepted.
    const qsizetype commentEnd = file.indexOf('\n');
    if (commentEnd < 0 || !file.startsWith(kCommentPrefix) ||
        commentEnd - kCommentPrefix.size() > kMaxCommentLength)
        return std::nullopt;
    const QByteArrayView rest = file.sliced(commentEnd + 1);
    const qsizetype lineEnd = rest.indexOf('\n');
    if (lineEnd < 0 || lineEnd + 1 != rest.size())
        return std::nullopt; // no line feed after the signature, or more after it
    SignifySignature signature;
    const std::optional<QByteArray> raw =
        strictBase64(rest.first(lineEnd),
                     2 + qsizetype(signature.keyNumber.size() + signature.signature.size()));
    if (!raw)
        return std::nullopt;
    copyInto(signature.keyNumber, *raw, 2);
    copyInto(signature.signature, *raw, 2 + qsizetype(signature.keyNumber.size()));
    return signature;
}

// Eight bytes give 16 lowercase hexadecimal characters.
QByteArray keyNumberText(const std::array<std::uint8_t, 8>& number) {
    return QByteArray(reinterpret_cast<const char*>(number.data()), qsizetype(number.size()))
        .toHex();
}

Result<> verifySignify(const SignifyKey& key, QByteArrayView signatureFile,
                       QByteArrayView message) {
    const std::optional<SignifySignature> signature = parseSignifySignature(signatureFile);
    if (!signature)
        return Result<>::failure(QStringLiteral("the signature file is not a signify signature"));
    // Checked before libsodium is loaded, so this reason is given even where the library is
    // missing.
    if (signature->keyNumber != key.keyNumber)
        return Result<>::failure(QStringLiteral("signed with key %1, expected key %2")
                                     .arg(QLatin1String(keyNumberText(signature->keyNumber)),
                                          QLatin1String(keyNumberText(key.keyNumber))));
    QString loadError;
    const SodiumLibrary* sodium = sodiumLibrary(&loadError);
    if (!sodium)
        return Result<>::failure(QStringLiteral("signatures cannot be checked: %1").arg(loadError));
    static const unsigned char nothing = 0; // an empty file still needs a valid address
    const auto* bytes =
        message.isEmpty() ? &nothing : reinterpret_cast<const unsigned char*>(message.data());
    // libsodium returns 0 only for a valid signature.
    if (sodium->crypto_sign_ed25519_verify_detached(signature->signature.data(), bytes,
                                                    static_cast<unsigned long long>(message.size()),
                                                    key.publicKey.data()) != 0)
        return Result<>::failure(QStringLiteral("the signature does not match the file"));
    return Result<>::success();
}

} // namespace platform
