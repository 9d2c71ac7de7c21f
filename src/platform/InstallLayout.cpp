#include "platform/InstallLayout.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString installedAppDir() {
    return QStringLiteral(ORVALIN_INSTALLED_APP_DIR);
}

QString installedDataDir(const QString& binaryDir) {
    return QDir::cleanPath(binaryDir + QLatin1Char('/') +
                           QStringLiteral(ORVALIN_DATA_DIR_FROM_BINARIES));
}

bool runsInstalled(const QString& binaryDir) {
    return QFileInfo(installedDataDir(binaryDir)).isDir();
}

QString defaultAppDir(const QString& binaryDir) {
    return runsInstalled(binaryDir) ? installedAppDir() : binaryDir;
}

} // namespace platform
