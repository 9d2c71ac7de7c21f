/*
 * Maps drive letters to folders under a temporary directory and installs a freshly built drive
 * table after each change; construction and destruction set and clear the application folder and
 * cipher state around that.
 */
#include "support/KeyDriveFixture.h"

#include "access/KeyFiles.h"
#include "access/ModEncrypt.h"
#include "platform/AppDir.h"
#include "platform/DriveTable.h"

#include <QDir>

KeyDriveFixture::KeyDriveFixture() {
    platform::setAppDir(m_app.path());
    ModEncrypt::resetState();
    apply();
}

KeyDriveFixture::~KeyDriveFixture() {
    platform::setDriveTable(platform::DriveTable());
    platform::setAppDir(QString());
    ModEncrypt::resetState();
}

QString KeyDriveFixture::addDrive(QChar letter, bool removable) {
    const QString path = m_drives.filePath(QString(letter));
    QDir().mkpath(path);
    // Each entry reads "path,removable" or "path,fixed"; adding a letter again keeps only its
    // latest entry.
    m_entries.insert(QString(letter),
                     path + (removable ? QStringLiteral(",removable") : QStringLiteral(",fixed")));
    apply();
    return path;
}

void KeyDriveFixture::removeDrive(QChar letter) {
    m_entries.remove(QString(letter));
    apply();
}

bool KeyDriveFixture::install(const QString& password) {
    if (!ModEncrypt::FindKeyDrive() || !ModEncrypt::MakeKeyPair())
        return false;
    return KeyFiles::setPassword(password) == KeyFiles::PasswordChange::Done;
}

void KeyDriveFixture::apply() {
    platform::DriveTable table;
    table.setConfigured(m_entries);
    table.refresh();
    platform::setDriveTable(table);
}
