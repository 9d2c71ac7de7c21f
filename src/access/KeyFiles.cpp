#include "access/KeyFiles.h"

#include "access/KeyCipher.h"
#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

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
    if (!QFileInfo::exists(path))
        return snapshot;
    platform::FileBytes read = platform::readRegularFile(path, KeyCipher::kMaxKeyFileBytes);
    snapshot.readable = read.ok;
    if (read.ok)
        snapshot.bytes = read.bytes;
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
    if (!KeyCipher::findKeyDrive())
        return KeyDriveState::NoDrive;
    return pairFileExists() ? KeyDriveState::Ready : KeyDriveState::NoPairFile;
}

bool pairFileExists() {
    return platform::fileExists(KeyCipher::pairFilePath());
}

LoginCheck checkLogin(const QString& typed) {
    KeyCipher::plainText = typed;
    LoginCheck result = LoginCheck::Unreadable;
    const platform::TextLines stored =
        platform::readAnsiLines(KeyCipher::keyFilePath(), KeyCipher::kMaxKeyFileBytes);
    KeyCipher::CheckFailure failure = KeyCipher::CheckFailure::None;
    const bool rebuilt = KeyCipher::checkPassword(typed, &failure);
    if (stored.ok && rebuilt) {
        const QString storedKey = stored.lines.isEmpty() ? QString() : stored.lines.last();
        result = KeyCipher::keyText == storedKey ? LoginCheck::Ok : LoginCheck::Wrong;
    } else if (stored.ok && failure == KeyCipher::CheckFailure::Length) {
        result = LoginCheck::Wrong;
    }
    KeyCipher::keyText.clear();
    return result;
}

PasswordChange setPassword(const QString& password) {
    const Snapshot pair = takeSnapshot(KeyCipher::pairFilePath());
    const Snapshot key = takeSnapshot(KeyCipher::keyFilePath());
    const Snapshot offsets = takeSnapshot(KeyCipher::offsetsFilePath());

    KeyCipher::plainText = password;
    if (!KeyCipher::makeKeyPair())
        return PasswordChange::PairNotWritten;
    if (KeyCipher::encryptPassword())
        return PasswordChange::Done;

    const bool restored = restore(pair) && restore(key) && restore(offsets);
    KeyCipher::readKeyPair(); // the values follow the files again
    return restored ? PasswordChange::KeysNotWritten : PasswordChange::PasswordLost;
}

StopFlags writeStopFlags() {
    KeyCipher::plainText = QStringLiteral("stop");
    KeyCipher::StopFlagStep failed = KeyCipher::StopFlagStep::None;
    StopFlags result;
    result.keyStoreCopyWritten = KeyCipher::writeStopFlag(&failed);
    if (!result.keyStoreCopyWritten && failed != KeyCipher::StopFlagStep::File)
        return result; // no usable pair: no text, and no empty flag anywhere
    result.line = KeyCipher::keyText;
    result.appCopyWritten =
        platform::writeFileAtomically(appStopFlagPath(),
                                      platform::toAnsi(result.line + QStringLiteral("\r\n")))
            .ok();
    return result;
}

QString appStopFlagPath() {
    return platform::appPath(QStringLiteral("\\stop.mv"));
}

} // namespace KeyFiles
