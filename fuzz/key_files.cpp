// The pair, key and offsets files as a login, a stop and a password change read them.
// Input: typed password, pair file, key file, offsets file (parts; a missing part is a
// missing file).

#include "support/FuzzInput.h"

#include "access/KeyCipher.h"
#include "access/KeyFiles.h"
#include "platform/AppDir.h"
#include "platform/DriveTable.h"

#include <QDir>

namespace {

QString driveRoot() {
    return fuzz::scratchFolder() + QStringLiteral("/drive");
}

void place(const QString& path, const QList<QByteArray>& parts, int index) {
    if (index < parts.size())
        fuzz::writeFile(path, parts[index]);
    else
        fuzz::removeFile(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QString app = fuzz::scratchFolder() + QStringLiteral("/app");
    QDir().mkpath(app + QStringLiteral("/mavo/encrypt"));
    QDir().mkpath(driveRoot() + QStringLiteral("/mavo/encrypt"));
    platform::setAppDir(app);
    platform::DriveTable drives;
    drives.setConfigured({{QStringLiteral("E"), driveRoot() + QStringLiteral(",removable")}});
    platform::setDriveTable(drives);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString typed = QString::fromUtf8(parts[0]);
    KeyCipher::resetState();
    if (KeyFiles::findKeyDrive() == KeyFiles::KeyDriveState::NoDrive)
        fuzz::fail("the key drive is gone");
    place(KeyCipher::pairFilePath(), parts, 1);
    place(KeyCipher::keyFilePath(), parts, 2);
    place(KeyCipher::offsetsFilePath(), parts, 3);

    (void)KeyFiles::checkLogin(typed);
    // The writing steps wait for the disk at every file; they run for one input in eight
    // (by its size), so the readers get most of the time.
    if (size % 8 != 0)
        return 0;
    const KeyFiles::StopFlags stop = KeyFiles::writeStopFlags();
    if (!stop.noneWritten() && stop.line.isEmpty())
        fuzz::fail("a stop flag was written without text");

    // A change that reports success must open with the new password.
    if (KeyFiles::setPassword(typed) == KeyFiles::PasswordChange::Done && !typed.isEmpty() &&
        KeyFiles::checkLogin(typed) != KeyFiles::LoginCheck::Ok)
        fuzz::fail("the new password does not open");
    return 0;
}
