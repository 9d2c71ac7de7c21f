// orvalin.ini as the program reads it at start, and the drive letters it configures.

#include "support/FuzzInput.h"

#include "platform/Config.h"
#include "platform/DriveTable.h"

// Writes the input as the ini, loads it, and aborts if any port, timeout, host or drive letter
// that the loader returns lies outside what the rest of the program assumes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::scratchFolder() + QStringLiteral("/orvalin.ini");
    fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const platform::Config config = platform::loadConfig(path);
    // The loaded values must fall in range whatever the file held: a port from 1 to 65535 and a
    // timeout of at least 100 ms.
    if (config.mailPort < 1 || config.mailPort > 65535 || config.networkTimeoutMs < 100)
        fuzz::fail("a number outside its range was taken");
    // Each of the four hosts must be non-empty, and its URL built with the path "/" must hold no
    // space.
    for (const QString& host :
         {config.webHost, config.updateHost, config.downloadHost, config.repairHost})
        if (host.isEmpty() || platform::hostUrl(host, QStringLiteral("/")).contains(u' '))
            fuzz::fail("a host that is no host was taken");
    platform::DriveTable drives;
    drives.setConfigured(config.drives);
    // The table is fed only the configured drives, so every letter it lists comes from the ini and
    // must lie in D..Z.
    for (const platform::Drive& drive : drives.drives())
        if (drive.letter < u'D' || drive.letter > u'Z')
            fuzz::fail("a letter outside D..Z");
    return 0;
}
