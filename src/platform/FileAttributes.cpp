/*
 * Reads and writes a file's hidden and system flags. On a FAT mount it uses the FAT attribute
 * ioctls on an opened descriptor; elsewhere it uses the user.DOSATTRIB extended attribute, stored
 * as hexadecimal text. Each public call checks the file system again with statfs. fileExists
 * builds on dosAttributes to treat flagged files as absent.
 */
#include "platform/FileAttributes.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kXattrName = "user.DOSATTRIB";
constexpr quint32 kHidden = ATTR_HIDDEN; // 0x2
constexpr quint32 kSystem = ATTR_SYS;    // 0x4

// A failing statfs counts as not FAT, so the extended-attribute path is taken.
bool onFatMount(const QByteArray& native) {
    struct statfs info {};
    return ::statfs(native.constData(), &info) == 0 && info.f_type == MSDOS_SUPER_MAGIC;
}

// Runs a FAT attribute ioctl on an open descriptor of the file or folder.
bool fatIoctl(const QByteArray& native, unsigned long request, quint32* bits) {
    // Opening read-only also works for folders. O_NONBLOCK keeps the open from waiting on a FIFO.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool ok = ::ioctl(fd, request, bits) == 0;
    // errno is restored after close so that callers report the ioctl's error, not close's.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

// Parses the text form "0x%X" (Samba and Wine write it, sometimes with a trailing NUL).
bool parseXattrText(const QByteArray& raw, quint32* bits) {
    // Example: "0x22\0" loses its NUL and parses to 0x22, which has kHidden set and kSystem clear.
    // A value beyond 32 bits fails.
    QByteArray text = raw;
    while (text.endsWith('\0'))
        text.chop(1);
    if (!text.startsWith("0x") && !text.startsWith("0X"))
        return false;
    bool ok = false;
    const uint value = text.mid(2).toUInt(&ok, 16);
    if (ok)
        *bits = value;
    return ok;
}

bool readXattrBits(const QByteArray& native, quint32* bits) {
    char buffer[64];
    const ssize_t size = ::getxattr(native.constData(), kXattrName, buffer, sizeof buffer);
    // An attribute longer than the buffer fails with -1, and an empty one returns 0; both count as
    // not found.
    if (size <= 0)
        return false;
    return parseXattrText(QByteArray(buffer, static_cast<qsizetype>(size)), bits);
}

quint32 withFlags(quint32 bits, DosAttributes attributes) {
    // Other bits are kept: 0x20 with hidden set becomes 0x22.
    bits &= ~(kHidden | kSystem);
    if (attributes.hidden)
        bits |= kHidden;
    if (attributes.system)
        bits |= kSystem;
    return bits;
}

} // namespace

DosAttributes dosAttributes(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    quint32 bits = 0;
    bool found = false;
    if (onFatMount(native))
        found = fatIoctl(native, FAT_IOCTL_GET_ATTRIBUTES, &bits);
    else
        found = readXattrBits(native, &bits);
    // A failed ioctl or an absent attribute reads as neither flag.
    if (!found)
        return {};
    return DosAttributes{(bits & kHidden) != 0, (bits & kSystem) != 0};
}

bool setDosAttributes(const QString& path, DosAttributes attributes, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    auto fail = [&](const char* what) {
        if (error)
            *error =
                QStringLiteral("%1 %2: %3")
                    .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    if (onFatMount(native)) {
        quint32 bits = 0;
        if (!fatIoctl(native, FAT_IOCTL_GET_ATTRIBUTES, &bits))
            return fail("cannot read the attributes of");
        bits = withFlags(bits, attributes);
        if (!fatIoctl(native, FAT_IOCTL_SET_ATTRIBUTES, &bits))
            return fail("cannot set the attributes of");
        return true;
    }
    quint32 bits = 0;
    // A missing or unparsable attribute starts from 0, so only the two flags are written.
    readXattrBits(native, &bits);
    // Written in upper-case hex digits, for example "0x22".
    const QByteArray text = "0x" + QByteArray::number(withFlags(bits, attributes), 16).toUpper();
    if (::setxattr(native.constData(), kXattrName, text.constData(),
                   static_cast<size_t>(text.size()), 0) != 0)
        return fail("cannot set the attributes of");
    return true;
}

bool dosAttributesReadable(const QString& path, QString* why) {
    const QByteArray native = QFile::encodeName(path);
    struct statfs info {};
    if (::statfs(native.constData(), &info) != 0)
        return true; // nothing there to judge; reading a file fails on its own
    // These magic numbers only name the file system in the reason text.
    constexpr decltype(info.f_type) kExfatMagic = 0x2011BAB0;
    constexpr decltype(info.f_type) kFuseMagic = 0x65735546;
    QString kind;
    bool readable = true;
    if (info.f_type == MSDOS_SUPER_MAGIC) {
        quint32 bits = 0;
        readable = fatIoctl(native, FAT_IOCTL_GET_ATTRIBUTES, &bits);
        kind = QStringLiteral("FAT");
    } else {
        char buffer[64];
        // Only ENOTSUP or EOPNOTSUPP mean the file system cannot carry the attribute. Any other
        // failure, such as the attribute being absent, still counts as readable.
        readable = ::getxattr(native.constData(), kXattrName, buffer, sizeof buffer) >= 0 ||
                   (errno != ENOTSUP && errno != EOPNOTSUPP);
        kind = info.f_type == kExfatMagic  ? QStringLiteral("exFAT")
               : info.f_type == kFuseMagic ? QStringLiteral("FUSE")
                                           : QStringLiteral("this file system");
    }
    if (!readable && why)
        *why = QStringLiteral("%1 offers no hidden or system flags here").arg(kind);
    return readable;
}

bool fileExists(const QString& path) {
    // An empty path is rejected before touching the disk.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // A file whose flags cannot be read counts as visible, so it exists.
    const DosAttributes attributes = dosAttributes(path);
    return !attributes.hidden && !attributes.system;
}

bool folderExists(const QString& path) {
    // Flags are not consulted here.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace platform
