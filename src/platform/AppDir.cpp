/*
 * Resolves the application folder and paths under it: a folder set through setAppDir wins, else
 * the default derived from the executable's folder while an application object exists, else the
 * working directory; configFile and appPath build on it.
 */
#include "platform/AppDir.h"

#include "platform/Environment.h"
#include "platform/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString appDir() {
    if (const QString& chosen = environment().appDir; !chosen.isEmpty())
        return chosen;
    if (QCoreApplication::instance())
        return defaultAppDir(QCoreApplication::applicationDirPath());
    return QDir::currentPath();
}

void setAppDir(const QString& dir) {
    environment().appDir = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

QString configFile() {
    if (environment().appDir.isEmpty() && QCoreApplication::instance())
        return defaultConfigFile(QCoreApplication::applicationDirPath());
    return appPath(QStringLiteral("\\orvalin.ini"));
}

// Example: root "/opt/app/" and name "\imgs\ad.gif" give "/opt/app/imgs/ad.gif". A name made only
// of slashes gives the root unchanged.
QString joinNative(const QString& root, const QString& relativeName) {
    QString rel = relativeName;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    if (rel.isEmpty())
        return root;
    QString base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + rel;
}

QString appPath(const QString& relativeName) {
    return joinNative(appDir(), relativeName);
}

} // namespace platform
