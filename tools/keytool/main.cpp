// orvalin-keytool: lays down the key files the installer leaves (a pair on the key drive,
// the enciphered password under the application folder) and checks a password against
// them exactly as the login does.

#include "access/KeyCipher.h"
#include "access/KeyFiles.h"
#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/DriveTable.h"
#include "platform/Environment.h"
#include "platform/FileAttributes.h"
#include "platform/InstallLayout.h"

#include "PasswordPrompt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

// check ends with CheckFailed only for a rejected password; every error goes through fail and ends
// with Usage.
enum Exit { Success = 0, CheckFailed = 1, Usage = 2 };

// Prints to standard error and always yields Usage, so callers write return fail(...).
int fail(const QString& message) {
    QTextStream(stderr) << "orvalin-keytool: " << message << Qt::endl;
    return Usage;
}

// The tool's environment: the application folder, and the drive root standing in as
// removable drive E, the only drive the scan can find.
platform::Environment keytoolEnvironment(const QString& app, const QString& driveRoot) {
    // The folder is made absolute and cleaned, so a relative --app-dir resolves against the
    // current directory.
    platform::Environment environment;
    environment.appDir = QDir::cleanPath(QDir(app).absolutePath());
    // One configured drive, letter E, given as "root,removable"; the root passed in is already
    // absolute.
    environment.drives.setConfigured(
        {{QStringLiteral("E"), driveRoot + QStringLiteral(",removable")}});
    return environment;
}

// The key drive Orvalin itself would take, with the application folder's settings and the
// drives mounted now: the removable drive with the highest letter.
std::optional<platform::Drive> programsKeyDrive(const QString& settingsFile) {
    // Builds the drive table from the drives part of the given settings file and refreshes it, so
    // configured mappings and what is mounted now both count.
    const platform::Config config = platform::loadConfig(settingsFile);
    platform::DriveTable table = platform::systemDriveTable(config.drives);
    table.refresh();
    std::optional<platform::Drive> found;
    // Each removable drive overwrites found, so the last one the table lists is returned, and none
    // leaves it empty.
    for (const platform::Drive& drive : table.drives())
        if (drive.type == platform::DriveType::Removable)
            found = drive;
    return found;
}

// Key files on a folder Orvalin does not take for its key drive would leave a login that
// never opens: says so, and how to make the folder the key drive.
void warnUnlessKeyDrive(const QString& root, const QString& settingsFile) {
    const std::optional<platform::Drive> found = programsKeyDrive(settingsFile);
    // Where the path exists, links and relative parts are resolved; canonicalFilePath is empty for
    // a missing path, which then falls back to its cleaned text.
    const auto canonical = [](const QString& path) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
    };
    // Silent only when a drive was found and it resolves to the same folder as the given root.
    if (found && canonical(found->root) == canonical(root))
        return;
    QTextStream err(stderr);
    err << "orvalin-keytool: warning: " << root
        << " is not the removable drive Orvalin looks for its key on";
    if (found)
        err << " (it would take " << found->root << ", drive " << found->letter << ":)";
    else
        err << " (no removable drive is mounted now)";
    // The suggested line maps letter Z to the folder's absolute path as removable, the form the
    // help text gives for orvalin.ini.
    err << ".\nOrvalin finds a USB stick that the desktop mounted under /media/<user>/<label> "
           "or /run/media/<user>/<label>. To use this folder as the key drive instead, add "
           "these lines to "
        << settingsFile << ":\n\n[drives]\nZ=" << QDir(root).absolutePath() << ",removable\n"
        << Qt::endl;
}

int init(const QString& password) {
    // The login refuses an empty box, so key files for an empty password could never open.
    if (password.isEmpty())
        return fail(QStringLiteral("the password must not be empty"));
    // The key drive is located before setPassword runs, so an unusable root fails with nothing
    // written.
    if (!KeyCipher::findKeyDrive())
        return fail(QStringLiteral("the drive root is not usable"));
    // KeysNotWritten leaves the old password working, while PasswordLost leaves no password that
    // opens the files; the messages tell the user which.
    switch (KeyFiles::setPassword(password)) {
    case KeyFiles::PasswordChange::Done:
        // On success the three paths written are listed on standard output.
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
    // Reached only when the result matches no case above.
    return Usage;
}

// On a stick whose file system keeps no hidden or system flags (exFAT, FUSE), a pair file
// hidden on another computer counts as present: says so, since the login will take it.
void noteUnreadableAttributes(const QString& root) {
    QString why;
    // why is filled only when the attributes cannot be read; otherwise nothing is printed.
    if (!platform::dosAttributesReadable(root, &why))
        QTextStream(stderr) << "orvalin-keytool: note: the file attributes on " << root
                            << " cannot be read (" << why
                            << "); a hidden or system pair file counts as present there."
                            << Qt::endl;
}

int check(const QString& password, const QString& root) {
    // The note is printed for NoPairFile and Ready, ahead of either outcome, since it bears on
    // whether a pair file counts as present.
    const KeyFiles::KeyDriveState state = KeyFiles::findKeyDrive();
    if (state != KeyFiles::KeyDriveState::NoDrive)
        noteUnreadableAttributes(root);
    switch (state) {
    case KeyFiles::KeyDriveState::NoDrive:
        return fail(QStringLiteral("the drive root is not usable"));
    case KeyFiles::KeyDriveState::NoPairFile:
        return fail(QStringLiteral("no pair file at %1").arg(KeyCipher::pairFilePath()));
    case KeyFiles::KeyDriveState::Ready:
        break;
    }
    // Only a rejected password gives exit 1; unreadable key files are an error and exit 2, like
    // usage faults.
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
            "                    at every login, when the password is set and when monitoring\n"
            "                    is switched off.\n"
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
            "How Orvalin finds the stick: it takes a removable drive (a device the kernel flags\n"
            "removable, or an SD card) mounted anywhere, as the desktop does when the stick is\n"
            "plugged in: /media/<user>/<label> or /run/media/<user>/<label>. With several, the\n"
            "one whose mount path sorts last. To use a folder instead (a stick mounted by hand,\n"
            "a test), map it as a removable drive in the application folder's orvalin.ini:\n"
            "\n"
            "  [drives]\n"
            "  Z=/path/to/folder,removable\n"
            "\n"
            "init warns when --drive-root is not the drive Orvalin would find, and prints that\n"
            "line for it.\n"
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
    // parse rather than process, so a bad option ends through fail with exit 2 instead of through
    // Qt's own exit.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    // Help is checked before everything else, so --help works without a command or --drive-root.
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return Success;
    }

    const QStringList positional = parser.positionalArguments();
    // Exactly one positional, init or check; any other word or an extra one is a usage error.
    if (positional.size() != 1 ||
        (positional[0] != QLatin1String("init") && positional[0] != QLatin1String("check")))
        return fail(QStringLiteral("give one command, init or check (see --help)"));
    // Both commands need --drive-root.
    if (!parser.isSet(driveRoot))
        return fail(QStringLiteral("--drive-root is required"));
    const bool initialising = positional[0] == QLatin1String("init");

    // Without --app-dir the folder is derived from where this tool runs; with it, the value is
    // taken as typed and made absolute later.
    const QString app = parser.isSet(appDir)
                            ? parser.value(appDir)
                            : platform::defaultAppDir(QCoreApplication::applicationDirPath());
    const QString drive = parser.value(driveRoot);
    // Only init creates the application folder; check stops with "no application folder" when it
    // is missing.
    if (initialising && !QDir().mkpath(app))
        return fail(QStringLiteral("cannot create the application folder %1").arg(app));
    if (!QFileInfo(app).isDir())
        return fail(QStringLiteral("no application folder %1").arg(app));
    if (!QFileInfo(drive).isDir())
        return fail(QStringLiteral("no drive folder %1").arg(drive));

    // The drive path is made absolute for the environment, while warnUnlessKeyDrive below takes it
    // as typed and resolves it itself.
    platform::installEnvironment(keytoolEnvironment(app, QDir(drive).absolutePath()));
    platform::shareNewFilesWithFolderGroup(app);
    // The settings the program will read: the installed file under /etc unless a folder was given.
    const QString settingsFile =
        parser.isSet(appDir) ? platform::appPath(QStringLiteral("\\orvalin.ini"))
                             : platform::defaultConfigFile(QCoreApplication::applicationDirPath());
    // The warning is printed before any password prompt, so it is seen before typing.
    if (initialising)
        warnUnlessKeyDrive(drive, settingsFile);
    // A given --password is used even when empty; init then rejects it.
    QString text = parser.value(password);
    if (!parser.isSet(password)) {
        QString problem;
        // confirm follows the command: init asks twice, check once.
        const std::optional<QString> entered = readPassword(initialising, problem);
        if (!entered)
            return fail(problem);
        text = *entered;
    }
    // check also gets the drive folder, for the attribute note.
    return initialising ? init(text) : check(text, drive);
}
