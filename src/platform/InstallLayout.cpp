/*
 * Decides whether the program runs installed by looking for a data folder beside its binaries, and
 * picks the application folder and settings file from that; the fixed paths come from build-time
 * macros.
 */
#include "platform/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {

QString installedAppDir() {
    return QStringLiteral(ORVALIN_INSTALLED_APP_DIR);
}

QString installedConfigFile() {
    return QStringLiteral(ORVALIN_INSTALLED_CONFIG_FILE);
}

QString installedDataDir(const QString& binaryDir) {
    return QDir::cleanPath(binaryDir + QLatin1Char('/') +
                           QStringLiteral(ORVALIN_DATA_DIR_FROM_BINARIES));
}

bool runsInstalled(const QString& binaryDir) {
    return QFileInfo(installedDataDir(binaryDir)).isDir();
}

QString defaultAppDir(const QString& binaryDir) {
    // The folder test runs on every call, so each answer follows the file system as it is at that
    // moment.
    return runsInstalled(binaryDir) ? installedAppDir() : binaryDir;
}

QString defaultConfigFile(const QString& binaryDir) {
    return runsInstalled(binaryDir) ? installedConfigFile()
                                    : QDir(binaryDir).filePath(QStringLiteral("orvalin.ini"));
}

void shareNewFilesWithFolderGroup(const QString& folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return;
    // umask(0) returns the old mask, and the outer call puts it back without group write, so a
    // mask of 022 becomes 002 for the whole process.
    if ((info.st_mode & S_ISGID) && (info.st_mode & S_IWGRP))
        ::umask(::umask(0) & ~S_IWGRP);
}

} // namespace platform
