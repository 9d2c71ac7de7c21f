#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary application folder and folders standing in for drives, mapped into the
// process-wide drive table. Restores a fresh cipher state and an empty table when it ends.
class KeyDriveFixture {
public:
    KeyDriveFixture();
    ~KeyDriveFixture();

    QString appDir() const { return m_app.path(); }
    // A folder mapped to `letter` as a removable (or fixed) drive; created on first use.
    QString addDrive(QChar letter, bool removable = true);
    void removeDrive(QChar letter); // the stick is pulled out

    // Binds a password the way the installation does: a pair on the drive now in the table's
    // highest removable letter, then the key files for `password`.
    bool install(const QString& password);

private:
    void apply();

    QTemporaryDir m_app;
    QTemporaryDir m_drives;
    QMap<QString, QString> m_entries;
};
