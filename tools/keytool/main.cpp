// orvalin-keytool: lays down the key files the installer leaves (a pair on the key drive,
// the enciphered password under the application folder) and checks a password against
// them exactly as the login does.

#include "access/KeyCipher.h"
#include "access/KeyFiles.h"
#include "platform/AppDir.h"
#include "platform/DriveTable.h"
#include "platform/InstallLayout.h"

#include "PasswordPrompt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

enum Exit { Success = 0, CheckFailed = 1, Usage = 2 };

int fail(const QString& message) {
    QTextStream(stderr) << "orvalin-keytool: " << message << Qt::endl;
    return Usage;
}

// The drive root stands in as removable drive E, the only drive the scan can find.
void mapKeyDrive(const QString& root) {
    platform::DriveTable table;
    table.setConfigured({{QStringLiteral("E"), root + QStringLiteral(",removable")}});
    platform::setDriveTable(table);
}

int init(const QString& password) {
    // The login refuses an empty box, so key files for an empty password could never open.
    if (password.isEmpty())
        return fail(QStringLiteral("the password must not be empty"));
    if (!KeyCipher::findKeyDrive())
        return fail(QStringLiteral("the drive root is not usable"));
    switch (KeyFiles::setPassword(password)) {
    case KeyFiles::PasswordChange::Done:
        QTextStream(stdout) << "key files written: " << KeyCipher::pairFilePath() << ", "
                            << KeyCipher::keyFilePath() << ", " << KeyCipher::offsetsFilePath()
                            << Qt::endl;
        return Success;
    case KeyFiles::PasswordChange::PairNotWritten:
        return fail(QStringLiteral("cannot write the pair file %1").arg(KeyCipher::pairFilePath()));
    case KeyFiles::PasswordChange::KeysNotWritten:
        return fail(QStringLiteral("cannot write the key files under %1; the old password "
                                   "still opens")
                        .arg(QFileInfo(KeyCipher::keyFilePath()).path()));
    case KeyFiles::PasswordChange::PasswordLost:
        return fail(QStringLiteral("cannot write the key files under %1; no password opens "
                                   "them now, run init again")
                        .arg(QFileInfo(KeyCipher::keyFilePath()).path()));
    }
    return Usage;
}

int check(const QString& password) {
    switch (KeyFiles::findKeyDrive()) {
    case KeyFiles::KeyDriveState::NoDrive:
        return fail(QStringLiteral("the drive root is not usable"));
    case KeyFiles::KeyDriveState::NoPairFile:
        return fail(QStringLiteral("no pair file at %1").arg(KeyCipher::pairFilePath()));
    case KeyFiles::KeyDriveState::Ready:
        break;
    }
    switch (KeyFiles::checkLogin(password)) {
    case KeyFiles::LoginCheck::Ok:
        QTextStream(stdout) << "password accepted" << Qt::endl;
        return Success;
    case KeyFiles::LoginCheck::Wrong:
        QTextStream(stdout) << "password rejected" << Qt::endl;
        return CheckFailed;
    case KeyFiles::LoginCheck::Unreadable:
        return fail(QStringLiteral("the key files are missing, unreadable or damaged"));
    }
    return Usage;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvalin-keytool"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Creates and checks the key files of Orvalin. The password is bound to two folders:\n"
            "\n"
            "  the key drive     a USB stick kept by the parent; give the folder where it is\n"
            "                    mounted (for example /media/parent/STICK) with --drive-root.\n"
            "                    It receives mavo/encrypt/chat.mv. Orvalin asks for this stick\n"
            "                    when the password is set and when monitoring is switched off.\n"
            "  the application   the program's own folder, holding the skin, the pictures and\n"
            "  folder            the lists it keeps (--app-dir; default %1 when the program is\n"
            "                    installed, the folder of this tool otherwise). It receives\n"
            "                    mavo/encrypt/userkey.mv and rndform.mv, the enciphered password.\n"
            "\n"
            "Commands:\n"
            "  init    draw a new pair onto the key drive and store the enciphered password;\n"
            "          run it once before the first start of Orvalin (as an administrator when\n"
            "          the application folder is the system one).\n"
            "  check   exit 0 when the password is accepted, 1 when it is not, 2 on errors.\n"
            "\n"
            "Without --password the password is asked for (twice for init), or read as one line\n"
            "from standard input when that is not a terminal.\n"
            "\n"
            "Example: sudo orvalin-keytool init --drive-root /media/parent/STICK")
            .arg(platform::installedAppDir()));
    // Qt's own help option would also list --help-all, which a tool without windows has no
    // use for.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("show this help and exit"));
    parser.addOption(help);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("init or check"));
    const QCommandLineOption appDir(QStringLiteral("app-dir"),
                                    QStringLiteral("application folder (see above)"),
                                    QStringLiteral("DIR"));
    const QCommandLineOption driveRoot(QStringLiteral("drive-root"),
                                       QStringLiteral("folder of the key drive"),
                                       QStringLiteral("PATH"));
    const QCommandLineOption password(
        QStringLiteral("password"),
        QStringLiteral("the password (UTF-8); asked for when not given"), QStringLiteral("TEXT"));
    parser.addOptions({appDir, driveRoot, password});
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return Success;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1 ||
        (positional[0] != QLatin1String("init") && positional[0] != QLatin1String("check")))
        return fail(QStringLiteral("give one command, init or check (see --help)"));
    if (!parser.isSet(driveRoot))
        return fail(QStringLiteral("--drive-root is required"));
    const bool initialising = positional[0] == QLatin1String("init");

    const QString app = parser.isSet(appDir)
                            ? parser.value(appDir)
                            : platform::defaultAppDir(QCoreApplication::applicationDirPath());
    const QString drive = parser.value(driveRoot);
    if (initialising && !QDir().mkpath(app))
        return fail(QStringLiteral("cannot create the application folder %1").arg(app));
    if (!QFileInfo(app).isDir())
        return fail(QStringLiteral("no application folder %1").arg(app));
    if (!QFileInfo(drive).isDir())
        return fail(QStringLiteral("no drive folder %1").arg(drive));

    platform::setAppDir(app);
    platform::shareNewFilesWithFolderGroup(app);
    mapKeyDrive(QDir(drive).absolutePath());
    QString text = parser.value(password);
    if (!parser.isSet(password)) {
        QString problem;
        const std::optional<QString> entered = readPassword(initialising, problem);
        if (!entered)
            return fail(problem);
        text = *entered;
    }
    return initialising ? init(text) : check(text);
}
