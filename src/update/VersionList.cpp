#include "update/VersionList.h"

#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/RegularFile.h"

#include <algorithm>

namespace VersionList {

QString contentOf(const QByteArray& bytes) {
    return platform::splitAnsiLines(bytes).join(QString());
}

QString read(const QString& relativeName) {
    const platform::Result<platform::FileBytes> read =
        platform::readRegularFile(platform::appPath(relativeName), kMaxBytes);
    return read ? contentOf(read->bytes) : QString();
}

bool isNewer(const QString& serverVersion, const QString& localVersion) {
    // Unit by unit, so a character outside the basic plane sorts by its first surrogate.
    const ushort* server = serverVersion.utf16();
    const ushort* local = localVersion.utf16();
    return std::lexicographical_compare(local, local + localVersion.size(), server,
                                        server + serverVersion.size());
}

} // namespace VersionList
