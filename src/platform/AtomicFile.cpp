/*
 * Replaces files whole. Content goes to a locked temporary beside the target, is synced, and is
 * then renamed over the target, so a reader sees either the old file or the new one.
 * AtomicFileWriter holds the descriptor, a one-megabyte buffer allocated on first use, and byte
 * counters. open() must come before write(), inspect() and commit(), and a failure or the
 * destructor discards the temporary. removeStaleTemporaries clears leftovers of killed writers,
 * recognised by their name and by an flock nobody holds.
 */
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Loops because write() may take fewer bytes than asked. EINTR retries, and any other error
// returns false with errno left for systemError().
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
    // Example: for target "a.ini" a name matches only as ".a.ini." plus exactly six ASCII letters
    // or digits, such as ".a.ini.Xy12Ab"; ".a.ini.tmp" already fails the length test.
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

// The umask can only be read by setting it, so it is set to 0 and put back at once. With umask 022
// the mode is 0666 & ~022 = 0644.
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
        // O_NOFOLLOW makes links fail to open and O_NONBLOCK keeps a FIFO from blocking the open.
        // The fstat test then passes only regular files, and the non-blocking lock skips a
        // temporary whose writer still holds it.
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
Result<> writeFileAtomically(const QString& path, const QByteArray& data) {
    AtomicFileWriter writer(path);
    if (Result<> opened = writer.open(); !opened)
        return opened;
    if (Result<> written = writer.write(data.constData(), data.size()); !written)
        return written;
    return writer.commit();
}

namespace {

// Large enough that a download of many small pieces reaches the disk in few system calls.
constexpr size_t kWriteBufferSize = 1024 * 1024;
// Pieces at least this large bypass the buffer in write().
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

Result<> AtomicFileWriter::open() {
    // Reopening first drops any temporary left by an earlier open.
    discard();
    if (m_path.isEmpty())
        return Result<>::failure(QStringLiteral("no file name"));
    if (QFileInfo(m_path).isDir())
        return Result<>::failure(QStringLiteral("%1 is a folder").arg(m_path));
    removeStaleTemporaries(m_path);
    QByteArray temp = temporaryTemplate(m_path);
    // mkostemp fills the template in place, so temp then holds the real name that commit and
    // discard use.
    m_fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (m_fd < 0)
        return Result<>::failure(
            QStringLiteral("cannot create a file beside %1: %2").arg(m_path, systemError()));
    ::flock(m_fd, LOCK_EX); // marks the temporary as in use until this writer ends
    m_temp = temp;
    struct stat existing {};
    // The temporary takes the existing target's permission bits so the rename keeps them; a new
    // target gets what the umask allows.
    const mode_t mode = ::stat(QFile::encodeName(m_path).constData(), &existing) == 0
                            ? (existing.st_mode & 07777)
                            : newFileMode();
    ::fchmod(m_fd, mode);
    m_buffered = 0;
    m_written = 0;
    m_writeBackStart = 0;
    return Result<>::success();
}

Result<> AtomicFileWriter::write(const char* data, qsizetype size) {
    if (m_fd < 0)
        return Result<>::failure(QStringLiteral("%1 is not open for writing").arg(m_path));
    // A large piece goes to the file as it is; copying it through the buffer gains nothing.
    const bool large = size_t(size) >= kDirectWriteSize;
    // Flushing before a large piece keeps the byte order. Example: with 1,000,000 bytes buffered,
    // a 60,000-byte piece would pass 1,048,576, so the buffer is written first and the piece
    // starts it anew. A 70,000-byte piece flushes and is then written directly.
    if (large || m_buffered + size_t(size) > kWriteBufferSize) {
        if (Result<> flushed = flushBuffer(); !flushed)
            return flushed;
    }
    if (large)
        return writeThrough(data, size_t(size));
    if (!m_buffer)
        m_buffer.reset(new char[kWriteBufferSize]); // left uninitialised: only written parts count
    std::memcpy(m_buffer.get() + m_buffered, data, size_t(size));
    m_buffered += size_t(size);
    return Result<>::success();
}

Result<> AtomicFileWriter::flushBuffer() {
    const size_t size = std::exchange(m_buffered, 0);
    return size == 0 ? Result<>::success() : writeThrough(m_buffer.get(), size);
}

Result<> AtomicFileWriter::writeThrough(const char* data, size_t size) {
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
    return Result<>::success();
}

Result<> AtomicFileWriter::commit() {
    if (m_fd < 0)
        return Result<>::failure(QStringLiteral("%1 is not open for writing").arg(m_path));
    if (Result<> flushed = flushBuffer(); !flushed)
        return flushed;
    // The data is made durable before the name points at it; otherwise a crash after the rename
    // could leave the target name on a partial file.
    if (::fsync(m_fd) != 0)
        return failAndDiscard(QStringLiteral("cannot save %1: %2").arg(m_path, systemError()));
    // m_fd is cleared before close, so a failed close is not repeated by discard().
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return failAndDiscard(QStringLiteral("cannot save %1: %2").arg(m_path, systemError()));
    if (::rename(m_temp.constData(), QFile::encodeName(m_path).constData()) != 0)
        return failAndDiscard(QStringLiteral("cannot replace %1: %2").arg(m_path, systemError()));
    // With the name cleared, the destructor's discard() leaves the renamed file alone.
    m_temp.clear();
    m_buffer.reset();
    // Syncing the folder makes the rename itself durable.
    syncFolderOf(m_path);
    return Result<>::success();
}

Result<> AtomicFileWriter::inspect(const std::function<Result<>(QByteArrayView content)>& check) {
    if (m_fd < 0)
        return Result<>::failure(QStringLiteral("%1 is not open for writing").arg(m_path));
    if (Result<> flushed = flushBuffer(); !flushed)
        return flushed;
    // mmap refuses a zero length, so an empty file is handed over as an empty view.
    if (m_written == 0)
        return check(QByteArrayView());
    // Mapped rather than read: a large download is checked without a second copy in memory.
    void* map = ::mmap(nullptr, size_t(m_written), PROT_READ, MAP_PRIVATE, m_fd, 0);
    if (map == MAP_FAILED)
        return Result<>::failure(
            QStringLiteral("cannot read back %1: %2").arg(m_path, systemError()));
    // The view is valid only during check; a failing verdict leaves the temporary in place for a
    // later discard or commit.
    Result<> verdict = check(QByteArrayView(static_cast<const char*>(map), qsizetype(m_written)));
    ::munmap(map, size_t(m_written));
    return verdict;
}

Result<> AtomicFileWriter::failAndDiscard(const QString& why) {
    discard();
    return Result<>::failure(why);
}

// A second call does nothing more, since descriptor and name are already cleared. The byte
// counters stay until open() resets them.
void AtomicFileWriter::discard() {
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    m_temp.clear();
    m_buffer.reset();
    m_buffered = 0;
}

} // namespace platform
