#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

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

namespace {

// Large enough that a download of many small pieces reaches the disk in few system calls.
constexpr size_t kWriteBufferSize = 1024 * 1024;
constexpr size_t kDirectWriteSize = 64 * 1024;

void syncFolderOf(const QString& path) {
    const int dirFd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(QString path) : m_path(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

Result AtomicFileWriter::open() {
    discard();
    if (m_path.isEmpty())
        return Result::failure(QStringLiteral("no file name"));
    const QFileInfo target(m_path);
    if (target.isDir())
        return Result::failure(QStringLiteral("%1 is a folder").arg(m_path));
    QByteArray temp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                        target.fileName() + QStringLiteral(".XXXXXX"));
    m_fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (m_fd < 0)
        return Result::failure(
            QStringLiteral("cannot create a file beside %1: %2").arg(m_path, systemError()));
    m_temp = temp;
    struct stat existing {};
    const mode_t mode = ::stat(QFile::encodeName(m_path).constData(), &existing) == 0
                            ? (existing.st_mode & 07777)
                            : newFileMode();
    ::fchmod(m_fd, mode);
    m_buffer.resize(kWriteBufferSize);
    m_buffered = 0;
    m_written = 0;
    m_writeBackStart = 0;
    return Result::success();
}

Result AtomicFileWriter::write(const char* data, qsizetype size) {
    if (m_fd < 0)
        return Result::failure(QStringLiteral("%1 is not open for writing").arg(m_path));
    // A large piece goes to the file as it is; copying it through the buffer gains nothing.
    const bool large = size_t(size) >= kDirectWriteSize;
    if (large || m_buffered + size_t(size) > m_buffer.size()) {
        if (Result flushed = flushBuffer(); !flushed)
            return flushed;
    }
    if (large)
        return writeThrough(data, size_t(size));
    std::memcpy(m_buffer.data() + m_buffered, data, size_t(size));
    m_buffered += size_t(size);
    return Result::success();
}

Result AtomicFileWriter::flushBuffer() {
    const size_t size = std::exchange(m_buffered, 0);
    return size == 0 ? Result::success() : writeThrough(m_buffer.data(), size);
}

Result AtomicFileWriter::writeThrough(const char* data, size_t size) {
    if (!writeAll(m_fd, QByteArray::fromRawData(data, qsizetype(size))))
        return failAndDiscard(QStringLiteral("cannot write %1: %2").arg(m_path, systemError()));
    m_written += qint64(size);
    // Starts the disk writing of each written megabyte without waiting for it, so the sync
    // at the commit finds most of a large file already on its way instead of all of it.
    if (m_written - m_writeBackStart >= qint64(kWriteBufferSize)) {
        ::sync_file_range(m_fd, m_writeBackStart, m_written - m_writeBackStart,
                          SYNC_FILE_RANGE_WRITE);
        m_writeBackStart = m_written;
    }
    return Result::success();
}

Result AtomicFileWriter::commit() {
    if (m_fd < 0)
        return Result::failure(QStringLiteral("%1 is not open for writing").arg(m_path));
    if (Result flushed = flushBuffer(); !flushed)
        return flushed;
    if (::fsync(m_fd) != 0)
        return failAndDiscard(QStringLiteral("cannot save %1: %2").arg(m_path, systemError()));
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return failAndDiscard(QStringLiteral("cannot save %1: %2").arg(m_path, systemError()));
    if (::rename(m_temp.constData(), QFile::encodeName(m_path).constData()) != 0)
        return failAndDiscard(QStringLiteral("cannot replace %1: %2").arg(m_path, systemError()));
    m_temp.clear();
    m_buffer = {};
    syncFolderOf(m_path);
    return Result::success();
}

Result AtomicFileWriter::failAndDiscard(const QString& why) {
    discard();
    return Result::failure(why);
}

void AtomicFileWriter::discard() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    m_temp.clear();
    m_buffer = {};
    m_buffered = 0;
}

} // namespace platform
