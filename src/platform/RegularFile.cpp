#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads up to `count` bytes at `offset`; false on a read error.
bool readAt(int fd, qint64 offset, qint64 count, QByteArray* into) {
    into->resize(count);
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, into->data() + done, static_cast<size_t>(count - done),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break; // the file shrank meanwhile
        done += got;
    }
    into->resize(done);
    return true;
}

// Opens the file and reads `count` bytes from `offset`, where both may depend on the size.
template <class Range> Result<FileBytes> readRange(const QString& path, Range range) {
    const int fd = openRegularFile(path);
    if (fd < 0) {
        const int error = errno;
        return failure(QStringLiteral("cannot open %1: %2").arg(path, systemError(error)), error);
    }
    const auto failedReading = [&path, fd](int error) {
        ::close(fd);
        return failure(QStringLiteral("cannot read %1: %2").arg(path, systemError(error)), error);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failedReading(errno);
    FileBytes read;
    read.fileSize = info.st_size;
    qint64 offset = 0;
    qint64 count = 0;
    QString refused;
    if (!range(read.fileSize, &offset, &count, &refused)) {
        ::close(fd);
        return failure(refused, EFBIG);
    }
    if (!readAt(fd, offset, count, &read.bytes))
        return failedReading(errno);
    ::close(fd);
    return read;
}

} // namespace

int openRegularFile(const QString& path) {
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK keeps open() itself from waiting for a pipe's writer; O_NOCTTY keeps a
    // terminal from becoming ours. Neither changes how a regular file reads.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

Result<FileBytes> readRegularFile(const QString& path, qint64 maxBytes) {
    const QString tooLarge = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes);
    Result<FileBytes> read =
        readRange(path, [&](qint64 size, qint64* offset, qint64* count, QString* error) {
            if (maxBytes >= 0 && size > maxBytes) {
                *error = tooLarge;
                return false;
            }
            *offset = 0;
            // One byte more than allowed, to notice a file that grew since it was measured.
            *count = maxBytes >= 0 ? qMin(size + 1, maxBytes + 1) : size;
            return true;
        });
    if (read && maxBytes >= 0 && read->bytes.size() > maxBytes)
        return failure(tooLarge, EFBIG);
    return read;
}

Result<FileBytes> readRegularFileTail(const QString& path, qint64 tailBytes) {
    return readRange(path, [&](qint64 size, qint64* offset, qint64* count, QString*) {
        *count = qMin(size, qMax<qint64>(tailBytes, 0));
        *offset = size - *count;
        return true;
    });
}

} // namespace platform
