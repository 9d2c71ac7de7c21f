/*
 * Starts a program detached, using its first two bytes to decide whether it runs directly or
 * through wine found on the PATH, with the child's standard streams sent to the null device and
 * the window style passed in its environment.
 */
#include "platform/ProcessLauncher.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {

namespace {

bool isWindowsExecutable(const QString& path) {
    // A negative descriptor counts as "not Windows", so an unreadable file falls through to the
    // executable check.
    const int fd = openRegularFile(path);
    if (fd < 0)
        return false;
    char magic[2] = {};
    // A file shorter than two bytes fails the read and is treated as native.
    const bool windows = ::read(fd, magic, 2) == 2 && magic[0] == 'M' && magic[1] == 'Z';
    ::close(fd);
    return windows;
}

} // namespace

Result<qint64> startProgram(const QString& program, const QStringList& arguments,
                            WindowStyle style) {
    const QFileInfo info(program);
    if (!info.isFile()) {
        return failure(QStringLiteral("program not found: %1").arg(program));
    }

    QProcess process;
    // The child starts in the folder that holds the program.
    process.setWorkingDirectory(info.absolutePath());
    if (isWindowsExecutable(program)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty()) {
            return failure(QStringLiteral("%1 is a Windows program and wine is not installed")
                               .arg(info.fileName()));
        }
        process.setProgram(wine);
        // wine gets the program's absolute path first and then the caller's arguments:
        // "/opt/x/setup.exe" with ["-q"] runs "wine /opt/x/setup.exe -q".
        process.setArguments(QStringList{info.absoluteFilePath()} + arguments);
    } else {
        // Execute permission is required only of a native program; a Windows file run through wine
        // need not have it.
        if (!info.isExecutable()) {
            return failure(QStringLiteral("%1 is not executable").arg(info.fileName()));
        }
        process.setProgram(info.absoluteFilePath());
        process.setArguments(arguments);
    }
    // A child that has a window of its own can read the requested style from here.
    auto env = QProcessEnvironment::systemEnvironment();
    // The variable is set whatever the style: Hidden gives "hidden", MinimizedFocus gives
    // "minimized", and Normal gives "normal".
    env.insert(QStringLiteral("ORVALIN_WINDOW_STYLE"),
               style == WindowStyle::Hidden           ? QStringLiteral("hidden")
               : style == WindowStyle::MinimizedFocus ? QStringLiteral("minimized")
                                                      : QStringLiteral("normal"));
    process.setProcessEnvironment(env);
    // All three streams go to the null device, so the detached child does not inherit the caller's
    // terminal or pipes.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    qint64 pid = 0;
    // startDetached fills pid only on success; on failure, QProcess's error text becomes the
    // result.
    if (!process.startDetached(&pid))
        return failure(process.errorString());
    return pid;
}

} // namespace platform
