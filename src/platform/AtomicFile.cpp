#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// QSaveFile is not used: it reports success after a short write (a full disk), leaving a
// truncated file in place of the old one. Every write and the final sync are checked here.
Result writeFileAtomically(const QString& path, const QByteArray& data) {
    auto fail = [](const QString& why) { return Result::failure(why); };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QFileInfo target(path);
    if (target.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(path));

    QByteArray temp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                        target.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("cannot create a file beside %1: %2").arg(path, systemError()));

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
