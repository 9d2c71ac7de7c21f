// The version lists the update compares, the server's as fetched and the installed one.
// Input parts: the server's list, the installed list.

#include "support/FuzzInput.h"

#include "platform/AppDir.h"
#include "update/VersionList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setAppDir(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString server = QStringLiteral("\\webprogramversion.lst");
    fuzz::writeFile(platform::appPath(server), parts[0]);
    const QString serverVersion = VersionList::read(server);
    if (serverVersion != VersionList::contentOf(parts[0]))
        fuzz::fail("the list reads otherwise than its bytes");
    const QString localVersion = VersionList::contentOf(parts.value(1));
    if (VersionList::isNewer(serverVersion, localVersion) &&
        VersionList::isNewer(localVersion, serverVersion))
        fuzz::fail("two versions are each newer than the other");
    if (VersionList::isNewer(serverVersion, serverVersion))
        fuzz::fail("a version is newer than itself");
    return 0;
}
