#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray& data) {
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// mkostemp() replaces the six X by letters and digits.
bool isTemporaryNameFor(const QByteArray& name, const QByteArray& target) {
    const QByteArray prefix = '.' + target + '.';
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

QByteArray temporaryTemplate(const QString& path) {
    const QFileInfo target(path);
    return QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
}

void removeStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray name = QFile::encodeName(target.fileName());
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!isTemporaryNameFor(entryName, name))
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name,
                                O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// QSaveFile is not used: it reports success after a short write (a full disk), leaving a
// truncated file in place of the old one. Every write and the final sync are checked here.
Result writeFileAtomically(const QString& path, const QByteArray& data) {
    auto fail = [](const QString& why) { return Result::failure(why); };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QFileInfo target(path);
    if (target.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(path));

    removeStaleTemporaries(path);
    QByteArray temp = temporaryTemplate(path);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("cannot create a file beside %1: %2").arg(path, systemError()));
    ::flock(fd, LOCK_EX); // marks the temporary as in use until this writer ends

    struct stat existing {};
    const QByteArray native = QFile::encodeName(path);
    const mode_t mode =
        ::stat(native.constData(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
    ::fchmod(fd, mode);

    QString why;
    if (!writeAll(fd, data))
        why = QStringLiteral("cannot write %1: %2").arg(path, systemError());
    else if (::fsync(fd) != 0)
        why = QStringLiteral("cannot save %1: %2").arg(path, systemError());
    if (::close(fd) != 0 && why.isEmpty())
        why = QStringLiteral("cannot save %1: %2").arg(path, systemError());
    if (why.isEmpty() && ::rename(temp.constData(), native.constData()) != 0)
        why = QStringLiteral("cannot replace %1: %2").arg(path, systemError());
    if (!why.isEmpty()) {
        ::unlink(temp.constData());
        return fail(why);
    }

    const int dirFd = ::open(QFile::encodeName(target.absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return Result::success();
}

} // namespace platform
