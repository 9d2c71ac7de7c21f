#include "app/FirstRun.h"

#include "access/KeyCipher.h"
#include "platform/AppDir.h"
#include "platform/DriveTable.h"
#include "platform/InstallLayout.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {

// A path as a shell command needs it: in single quotes unless it is plain.
QString shellWord(const QString& text) {
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+=:,@");
    if (!text.isEmpty() &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return plain.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The removable drive the login would take as the key drive (the highest letter), if any.
std::optional<platform::Drive> keyDriveCandidate() {
    std::optional<platform::Drive> found;
    platform::driveTable().refresh();
    for (const platform::Drive& drive : platform::driveTable().drives())
        if (drive.type == platform::DriveType::Removable)
            found = drive;
    return found;
}

QString keytoolCommand(const QString& driveRoot) {
    const QString app = platform::appDir();
    QString command;
    const QFileInfo folder(app);
    if (folder.exists() ? !folder.isWritable() : !QFileInfo(folder.absolutePath()).isWritable())
        command += QStringLiteral("sudo ");
    command += QStringLiteral("orvalin-keytool init");
    const QString keytoolDefault = platform::defaultAppDir(QCoreApplication::applicationDirPath());
    if (QDir::cleanPath(app) != QDir::cleanPath(keytoolDefault))
        command += QStringLiteral(" --app-dir ") + shellWord(app);
    command += QStringLiteral(" --drive-root ") + driveRoot;
    return command;
}

} // namespace

std::optional<QString> firstRunMessage() {
    QStringList missing;
    for (const QString& path : {KeyCipher::keyFilePath(), KeyCipher::offsetsFilePath()})
        if (!QFileInfo::exists(path))
            missing << QDir(platform::appDir()).relativeFilePath(path);
    if (missing.isEmpty())
        return std::nullopt;

    QString text;
    QTextStream out(&text);
    out << "Orvalin is not set up yet: the application folder " << platform::appDir()
        << " has no key files (missing: " << missing.join(QStringLiteral(", ")) << ").\n\n"
        << "The password is bound to a key drive, a USB stick kept by the parent. Plug it in and "
           "create the key files with the following command, which asks for the new password:\n\n";
    const std::optional<platform::Drive> drive = keyDriveCandidate();
    if (drive) {
        out << "    " << keytoolCommand(shellWord(drive->root)) << "\n\n"
            << "Key drive: the removable drive mounted at " << drive->root << " (" << drive->letter
            << ":).";
    } else {
        out << "    " << keytoolCommand(QStringLiteral("/media/USER/STICK")) << "\n\n"
            << "Key drive: no removable drive is mounted now; give the folder where the USB "
               "stick is mounted.";
    }
    out << "\n\nThen start Orvalin again. orvalin-keytool --help tells more.";
    return text;
}

void tellFirstRun(const QString& message) {
    QTextStream(stderr) << "orvalin: " << message << Qt::endl;
    platform::msgBox(message, QStringLiteral("Orvalin"), platform::MsgIcon::Information);
}
