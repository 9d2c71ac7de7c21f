#include "platform/ProcessList.h"

#include "platform/Environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

constexpr int kCommLength = 15;

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

QString exeBaseName(const QString& pidDir) {
    QString target = QFile::symLinkTarget(pidDir + QStringLiteral("/exe"));
    if (target.isEmpty())
        return {};
    // A replaced or removed executable still names the running image.
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return baseNameOfCommand(target);
}

// A process that has ended but not yet been collected by its parent runs no more.
bool isZombie(const QString& pidDir) {
    const QByteArray stat = readSmallFile(pidDir + QStringLiteral("/stat"));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) == "Z";
}

} // namespace

QString baseNameOfCommand(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

void setProcRoot(const QString& root) {
    environment().procRoot = root;
}

QString procRoot() {
    return environment().procRoot.isEmpty() ? QStringLiteral("/proc") : environment().procRoot;
}

Result<bool> anyProcess(const QString& root, const std::function<bool(const ProcessEntry&)>& stop) {
    QDir dir(root);
    if (!dir.exists() || !dir.isReadable())
        return failure(QStringLiteral("cannot read the process list in %1").arg(root));
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString pidDir = root + QLatin1Char('/') + name;
        if (isZombie(pidDir))
            continue;
        ProcessEntry entry;
        entry.pid = pid;
        entry.exeName = exeBaseName(pidDir);
        const QByteArray cmdline = readSmallFile(pidDir + QStringLiteral("/cmdline"));
        const qsizetype end = cmdline.indexOf('\0');
        entry.argv0Name =
            baseNameOfCommand(QString::fromLocal8Bit(end < 0 ? cmdline : cmdline.left(end)));
        entry.comm = QString::fromLocal8Bit(readSmallFile(pidDir + QStringLiteral("/comm")))
                         .remove(QLatin1Char('\n'));
        if (stop(entry))
            return true;
    }
    return false;
}

bool processHasName(const ProcessEntry& entry, const QString& name) {
    if (name.isEmpty())
        return false;
    const QString wanted = name.toUpper();
    if (!entry.exeName.isEmpty() && entry.exeName.toUpper() == wanted)
        return true;
    if (!entry.argv0Name.isEmpty() && entry.argv0Name.toUpper() == wanted)
        return true;
    // The kernel cuts its short name to 15 characters: a shorter one is the whole name, one
    // of full length may be the cut-off start of a longer name and counts only when nothing
    // better could be read.
    if (name.size() > kCommLength || entry.comm.isEmpty() || entry.comm.toUpper() != wanted)
        return false;
    return entry.comm.size() < kCommLength ||
           (entry.exeName.isEmpty() && entry.argv0Name.isEmpty());
}

} // namespace platform
