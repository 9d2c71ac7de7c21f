#pragma once

#include "access/KeyCipher.h"
#include "platform/AppDir.h"
#include "platform/DriveTable.h"
#include "platform/Environment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

// An application folder and stand-in drives (folders mapped to letters) in a temporary
// folder, with the cipher's module values reset as in a new process. The process's environment
// is put back as it was afterwards.
class KeyStoreFixture {
public:
    KeyStoreFixture() {
        QDir(m_dir.path()).mkpath(QStringLiteral("app"));
        platform::setAppDir(m_dir.filePath(QStringLiteral("app")));
        KeyCipher::resetState();
    }
    ~KeyStoreFixture() { KeyCipher::resetState(); }

    // Maps letters to new folders: {"E", "removable"}, {"F", "fixed"}.
    void plugDrives(const QMap<QString, QString>& types) {
        QMap<QString, QString> entries;
        for (auto it = types.constBegin(); it != types.constEnd(); ++it) {
            const QString root = driveRoot(it.key());
            QDir().mkpath(root);
            entries.insert(it.key(), root + QLatin1Char(',') + it.value());
        }
        platform::DriveTable table;
        table.setConfigured(entries);
        platform::setDriveTable(table);
    }

    QString driveRoot(const QString& letter) const {
        return m_dir.filePath(QStringLiteral("drive_") + letter);
    }
    QString appFile(const QString& relative) const { return platform::appPath(relative); }

    // A key drive E holding `pair` as its pair file, found by a scan.
    void keyDriveWithPair(const QByteArray& pair) {
        plugDrives({{QStringLiteral("E"), QStringLiteral("removable")}});
        writeFileBytes(driveRoot(QStringLiteral("E")) + QStringLiteral("/mavo/encrypt/chat.mv"),
                       pair);
        KeyCipher::findKeyDrive();
    }

private:
    QTemporaryDir m_dir;
    platform::ScopedEnvironment m_environment;
};
