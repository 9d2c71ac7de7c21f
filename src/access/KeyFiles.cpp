#include "access/KeyFiles.h"

#include "access/ModEncrypt.h"
#include "platform/AnsiText.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"

#include <QFile>

#include <optional>

namespace KeyFiles {

namespace {

// The bytes a file held before a change, or nothing when it did not exist.
struct Snapshot {
    QString path;
    std::optional<QByteArray> bytes;
    bool readable = true;
};

Snapshot takeSnapshot(const QString& path) {
    Snapshot snapshot{path, std::nullopt, true};
    QFile file(path);
    if (!file.exists())
        return snapshot;
    if (!file.open(QIODevice::ReadOnly)) {
        snapshot.readable = false;
        return snapshot;
    }
    snapshot.bytes = file.read(ModEncrypt::MaxKeyFileBytes + 1);
    snapshot.readable = file.error() == QFileDevice::NoError &&
                        snapshot.bytes->size() <= ModEncrypt::MaxKeyFileBytes;
    return snapshot;
}

bool restore(const Snapshot& snapshot) {
    if (!snapshot.readable)
        return false;
    if (!snapshot.bytes)
        return !QFile::exists(snapshot.path) || QFile::remove(snapshot.path);
    return platform::writeFileAtomically(snapshot.path, *snapshot.bytes).ok();
}

} // namespace

KeyDriveState findKeyDrive() {
    if (!ModEncrypt::FindKeyDrive())
        return KeyDriveState::NoDrive;
    return pairFileExists() ? KeyDriveState::Ready : KeyDriveState::NoPairFile;
}

bool pairFileExists() {
    return platform::fileExists(ModEncrypt::pairFilePath());
}

LoginCheck checkLogin(const QString& typed) {
    ModEncrypt::PlainText = typed;
    LoginCheck result = LoginCheck::Unreadable;
    const platform::TextLines stored =
        platform::readAnsiLines(ModEncrypt::keyFilePath(), ModEncrypt::MaxKeyFileBytes);
    ModEncrypt::CheckFailure failure = ModEncrypt::CheckFailure::None;
    const bool rebuilt = ModEncrypt::CheckPassword(typed, &failure);
    if (stored.ok && rebuilt) {
        const QString storedKey = stored.lines.isEmpty() ? QString() : stored.lines.last();
        result = ModEncrypt::KeyText == storedKey ? LoginCheck::Ok : LoginCheck::Wrong;
    } else if (stored.ok && failure == ModEncrypt::CheckFailure::Length) {
        result = LoginCheck::Wrong;
    }
    ModEncrypt::KeyText.clear();
    return result;
}

PasswordChange setPassword(const QString& password) {
    const Snapshot pair = takeSnapshot(ModEncrypt::pairFilePath());
    const Snapshot key = takeSnapshot(ModEncrypt::keyFilePath());
    const Snapshot offsets = takeSnapshot(ModEncrypt::offsetsFilePath());

    ModEncrypt::PlainText = password;
    if (!ModEncrypt::MakeKeyPair())
        return PasswordChange::PairNotWritten;
    if (ModEncrypt::EncryptPassword())
        return PasswordChange::Done;

    const bool restored = restore(pair) && restore(key) && restore(offsets);
    ModEncrypt::ReadKeyPair(); // the values follow the files again
    return restored ? PasswordChange::KeysNotWritten : PasswordChange::PasswordLost;
}

StopFlag makeStopFlag() {
    ModEncrypt::PlainText = QStringLiteral("stop");
    StopFlag result;
    ModEncrypt::StopFlagStep failed = ModEncrypt::StopFlagStep::None;
    const bool written = ModEncrypt::WriteStopFlag(&failed);
    result.ok = written || failed == ModEncrypt::StopFlagStep::File;
    result.keyStoreCopyWritten = written;
    result.line = ModEncrypt::KeyText;
    return result;
}

} // namespace KeyFiles
