#pragma once

#include <QString>

namespace platform {

// The two attributes that hide a file from a default directory listing.
struct DosAttributes {
    bool hidden = false;
    bool system = false;
};

// Reads the hidden and system flags: from the FAT attribute bits on a FAT mount, elsewhere
// from the "user.DOSATTRIB" extended attribute in its text form ("0x22"). A file system that
// cannot carry them, or a file without them, has neither flag.
DosAttributes dosAttributes(const QString& path);

// Whether the file system holding path can tell the two flags at all. Kernel exFAT offers no
// way to read them and FUSE mounts of FAT or exFAT (and a few in-memory file systems) carry no
// extended attributes: there every file reads as neither hidden nor system, which is the
// sound choice (a file the parent can see is treated as present). `why` receives a short
// reason naming the file system when they cannot be read.
bool dosAttributesReadable(const QString& path, QString* why = nullptr);

// Sets or clears the two flags, keeping the other attribute bits. Fails (with a reason)
// where the file system cannot store them.
bool setDosAttributes(const QString& path, DosAttributes attributes, QString* error = nullptr);

// A regular file that a default directory listing shows: a hidden or system file counts as
// absent, as does a folder.
bool fileExists(const QString& path);

// A folder at that path, whatever its flags (creating it anew would fail all the same).
bool folderExists(const QString& path);

} // namespace platform
