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

// Sets or clears the two flags, keeping the other attribute bits. Fails (with a reason)
// where the file system cannot store them.
bool setDosAttributes(const QString& path, DosAttributes attributes, QString* error = nullptr);

// A regular file that a default directory listing shows: a hidden or system file counts as
// absent, as does a folder.
bool fileExists(const QString& path);

// A folder at that path, whatever its flags (creating it anew would fail all the same).
bool folderExists(const QString& path);

} // namespace platform
