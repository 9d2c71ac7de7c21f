// The signify public key line from orvalin.ini and the signature file a host serves beside a
// program, read and checked against the program's bytes.
// Input parts: the key line, the signature file, the signed bytes.

#include "support/FuzzInput.h"

#include "platform/Signify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QByteArray keyLine = parts.value(0);
    const QByteArray signatureFile = parts.value(1);
    const QByteArray message = parts.value(2);

    const std::optional<platform::SignifyKey> key = platform::parseSignifyKey(keyLine);
    if (key) {
        // One text, one key: what was read writes back as the line it came from.
        QByteArray raw("Ed");
        raw.append(reinterpret_cast<const char*>(key->keyNumber.data()), 8);
        raw.append(reinterpret_cast<const char*>(key->publicKey.data()), 32);
        if (raw.toBase64() != keyLine.trimmed())
            fuzz::fail("a key line was read as another key");
    }
    const std::optional<platform::SignifySignature> signature =
        platform::parseSignifySignature(signatureFile);
    if (signature && !signatureFile.endsWith('\n'))
        fuzz::fail("a signature file without its last line feed was read");
    if (!key)
        return 0;
    const platform::Result<> verdict = platform::verifySignify(*key, signatureFile, message);
    if (verdict.ok() && (!signature || signature->keyNumber != key->keyNumber))
        fuzz::fail("a signature passed that is not one, or of another key number");
    if (verdict.ok() && !message.isEmpty()) {
        QByteArray altered = message;
        altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 1);
        if (platform::verifySignify(*key, signatureFile, altered).ok())
            fuzz::fail("one signature passed for two different files");
    }
    return 0;
}
