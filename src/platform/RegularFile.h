#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Reading the program's own files. A named pipe, device or socket planted in place of one
// would block an ordinary open() or read() for ever (and with it the window), so these
// calls open without blocking, refuse anything but a regular file, and only then read.

// The bytes of a file, or why it could not be read.
struct FileBytes {
    bool ok = false;
    QByteArray bytes;
    QString error;
    qint64 fileSize = 0; // the whole file's size, also when only part of it was read
    int errorNumber = 0; // the errno of a failure (EFBIG: larger than allowed)
};

// Opens `path` for reading when it is a regular file (a symbolic link to one counts):
// a descriptor, or -1 with errno set (EINVAL for a file of another type).
int openRegularFile(const QString& path);

// The whole file. A file larger than `maxBytes` (when >= 0) is refused rather than read.
FileBytes readRegularFile(const QString& path, qint64 maxBytes = -1);

// The last `tailBytes` bytes of the file (all of it when shorter); the cost does not
// depend on the file's size.
FileBytes readRegularFileTail(const QString& path, qint64 tailBytes);

} // namespace platform
