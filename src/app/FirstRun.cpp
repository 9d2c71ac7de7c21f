/*
 * Builds the text shown when the application folder lacks its key files, and nothing when both the
 * key file and the offsets file exist. The text lists the missing files relative to the folder,
 * explains the key drive and gives an orvalin-keytool init command fitted to this machine. The
 * command gets sudo when the folder, or its parent when the folder does not exist yet, is not
 * writable. It gets --app-dir when the folder differs from the default keytool would pick, and
 * --drive-root from a mounted removable drive or a placeholder path. tellFirstRun sends the text
 * both to stderr and to a message box.
 */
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
    // Text made only of these characters is returned bare. Anything else goes in single quotes,
    // with each quote inside written as '\''. Examples: "it's" becomes 'it'\''s', and an empty
    // string becomes ''.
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
    // Each later removable drive replaces the one found before it, so the last removable drive in
    // the table's order is returned.
    for (const platform::Drive& drive : platform::driveTable().drives())
        if (drive.type == platform::DriveType::Removable)
            found = drive;
    return found;
}

QString keytoolCommand(const QString& driveRoot) {
    const QString app = platform::appDir();
    QString command;
    const QFileInfo folder(app);
    // Example: for a missing /opt/orvalin, the writability of /opt decides whether sudo is added.
    if (folder.exists() ? !folder.isWritable() : !QFileInfo(folder.absolutePath()).isWritable())
        command += QStringLiteral("sudo ");
    command += QStringLiteral("orvalin-keytool init");
    const QString keytoolDefault = platform::defaultAppDir(QCoreApplication::applicationDirPath());
    // Both paths are cleaned before comparing, so a trailing slash or "./" alone does not add
    // --app-dir.
    if (QDir::cleanPath(app) != QDir::cleanPath(keytoolDefault))
        command += QStringLiteral(" --app-dir ") + shellWord(app);
    // The root is appended as given; the caller quotes a detected root with shellWord, and the
    // placeholder path is plain.
    command += QStringLiteral(" --drive-root ") + driveRoot;
    return command;
}

} // namespace

std::optional<QString> firstRunMessage() {
    QStringList missing;
    // Both files are checked, so the message can name one or both as missing.
    for (const QString& path : {KeyCipher::keyFilePath(), KeyCipher::offsetsFilePath()})
        if (!QFileInfo::exists(path))
            missing << QDir(platform::appDir()).relativeFilePath(path);
    // Nothing is returned when both files exist, and startup goes on normally.
    if (missing.isEmpty())
        return std::nullopt;

    // Spoken in the interface's language like every window; the command stays as typed.
    QString text =
        QCoreApplication::translate("FirstRun",
                                    "Orvalin尚未设置：程序目录 %1 中没有密钥文件（缺少：%2）。")
            .arg(platform::appDir(), missing.join(QCoreApplication::translate("FirstRun", "、")));
    text += QStringLiteral("\n\n");
    text += QCoreApplication::translate(
        "FirstRun",
        "密码与家长保管的U盘（密钥盘）绑定，登录、修改密码和关闭监控时都需要插入这个U盘。"
        "请插入U盘，然后运行下面的命令创建密钥文件（命令会要求输入新密码）：");
    text += QStringLiteral("\n\n    ");
    const std::optional<platform::Drive> drive = keyDriveCandidate();
    if (drive) {
        // The command uses the drive that keyDriveCandidate picked, and the next line names that
        // drive's mount point and letter.
        text += keytoolCommand(shellWord(drive->root)) + QStringLiteral("\n\n");
        text += QCoreApplication::translate("FirstRun", "密钥盘：挂载在 %1 的可移动磁盘（%2:）。")
                    .arg(drive->root, drive->letter);
    } else {
        // With no removable drive mounted, the command holds a placeholder root and the text tells
        // where the desktop mounts the stick.
        text += keytoolCommand(QStringLiteral("/media/USER/STICK")) + QStringLiteral("\n\n");
        text += QCoreApplication::translate(
            "FirstRun",
            "密钥盘：现在没有挂载可移动磁盘。插入U盘后，桌面会把它挂载在 "
            "/media/<用户名>/<卷标> 或 /run/media/<用户名>/<卷标>，请在命令中写上这个目录。");
    }
    text += QStringLiteral("\n\n");
    text += QCoreApplication::translate(
        "FirstRun", "然后重新启动Orvalin。运行 orvalin-keytool --help 可以看到更多说明。");
    return text;
}

void tellFirstRun(const QString& message) {
    // Writing to stderr as well keeps the message visible when no message box can appear.
    QTextStream(stderr) << "orvalin: " << message << Qt::endl;
    platform::msgBox(message, QStringLiteral("Orvalin"), platform::MsgIcon::Information);
}
