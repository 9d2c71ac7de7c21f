#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Result.h"

namespace platform {

// Reading the program's own files. A named pipe, device or socket planted in place of one
// would block an ordinary open() or read() for ever (and with it the window), so these
// calls open without blocking, refuse anything but a regular file, and only then read.

// The bytes of a file. A failure tells why it could not be read; its reason is the errno
// (EFBIG: larger than allowed, EINVAL: not a regular file).
struct FileBytes {
    QByteArray bytes;
    qint64 fileSize = 0; // the whole file's size, also when only part of it was read
};

// Opens `path` for reading when it is a regular file (a symbolic link to one counts):
// a descriptor, or -1 with errno set (EINVAL for a file of another type).
int openRegularFile(const QString& path);

// The whole file. A file larger than `maxBytes` (when >= 0) is refused rather than read.
Result<FileBytes> readRegularFile(const QString& path, qint64 maxBytes = -1);

// The last `tailBytes` bytes of the file (all of it when shorter); the cost does not
// depend on the file's size.
Result<FileBytes> readRegularFileTail(const QString& path, qint64 tailBytes);

} // namespace platform
