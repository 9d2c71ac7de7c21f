// The mount table and the sysfs attributes the removable-drive scan reads.
// Input parts: mountinfo, then the attribute files of a stand-in /sys/class/block:
// sdb/dev, sdb/removable, sdb1/dev, mmcblk0/dev, mmcblk0/device/type, sr0/dev
// (a missing part is a missing file).

#include "support/FuzzInput.h"

#include "platform/DriveTable.h"

#include <QDir>
#include <QFile>

namespace {

QString sysRoot() {
    return fuzz::scratchFolder() + QStringLiteral("/sys");
}

// Device folders live under devices/, the class folder links to them, as sysfs lays it
// out: a partition is a subfolder of its disk.
const char* const kAttributes[] = {
    "devices/sdb/dev",     "devices/sdb/removable",       "devices/sdb/sdb1/dev",
    "devices/mmcblk0/dev", "devices/mmcblk0/device/type", "devices/sr0/dev",
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QString root = sysRoot();
    QDir().mkpath(root + QStringLiteral("/class/block"));
    QDir().mkpath(root + QStringLiteral("/devices/sdb/sdb1"));
    QDir().mkpath(root + QStringLiteral("/devices/mmcblk0/device"));
    QDir().mkpath(root + QStringLiteral("/devices/sr0"));
    fuzz::writeFile(root + QStringLiteral("/devices/sdb/sdb1/partition"), "1\n");
    for (const char* device : {"sdb", "sdb/sdb1", "mmcblk0", "sr0"}) {
        const QString target = root + QStringLiteral("/devices/") + QLatin1String(device);
        const QString name = QString::fromLatin1(device).section(u'/', -1);
        QFile::link(target, root + QStringLiteral("/class/block/") + name);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString mountInfo = fuzz::scratchFolder() + QStringLiteral("/mountinfo");
    fuzz::writeFile(mountInfo, parts[0]);
    for (int i = 0; i < int(std::size(kAttributes)); ++i) {
        const QString path = sysRoot() + u'/' + QLatin1String(kAttributes[i]);
        if (i + 1 < parts.size())
            fuzz::writeFile(path, parts[i + 1]);
        else
            fuzz::removeFile(path);
    }

    const platform::MountSources sources{mountInfo, sysRoot() + QStringLiteral("/class/block")};
    const QList<platform::RemovableMount> mounts = platform::findRemovableMounts(sources);
    QStringList devices;
    for (const platform::RemovableMount& mount : mounts) {
        if (devices.contains(mount.device))
            fuzz::fail("a device was listed twice");
        devices << mount.device;
    }
    platform::DriveTable table;
    table.setConfigured({{QStringLiteral("D"), fuzz::scratchFolder()}});
    table.setMountSources(sources);
    (void)table.drives();
    return 0;
}
