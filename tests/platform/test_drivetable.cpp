/*
 * Tests drive discovery against a fake sysfs tree and a fake mountinfo file inside a temporary
 * folder. initTestCase builds the tree with buildSysfs, creates the mount folders, and writes
 * mountinfo lines through mountLine. m_sources then points findRemovableMounts and DriveTable at
 * these files rather than the system's. The cases check which mounts count as removable, how
 * configured letters and found mounts share letters, that a configured drive whose folder vanishes
 * stops existing, and that missing sources yield no mounts.
 */
#include "platform/DriveTable.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small sysfs: a USB stick (sdb1), an internal disk (sda1), an SD card (mmcblk0p1), a
// card reader flagged removable and mounted whole (sdc), an optical drive (sr0), and two
// fixed disks that must not be taken for key drives: a USB hard disk (sdd1) and a soldered-in
// eMMC (mmcblk1p1).
void buildSysfs(const QString& root) {
    // One block device: its folder under sys, disk name, major:minor text, removable flag text, an
    // optional partition name and number, and an optional mmc type.
    struct Device {
        const char* diskPath;
        const char* disk;
        const char* number;
        const char* removable;
        const char* partition;
        const char* partitionNumber;
        const char* mmcType = nullptr;
    };
    // A null partition means the whole disk has no partition folder here: sdc is mounted whole,
    // and sr0 is the optical drive.
    const Device devices[] = {
        {"devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0/block", "sdb",
         "8:16", "1", "sdb1", "8:17"},
        {"devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host7/target7:0:0/7:0:0:0/block", "sdd",
         "8:48", "0", "sdd1", "8:49"},
        {"devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block", "sda", "8:0", "0",
         "sda1", "8:1"},
        {"devices/platform/mmc0/mmc0:0001/block", "mmcblk0", "179:0", "0", "mmcblk0p1", "179:1",
         "SD"},
        {"devices/platform/mmc1/mmc1:0001/block", "mmcblk1", "179:8", "0", "mmcblk1p1", "179:9",
         "MMC"},
        {"devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block", "sdc", "8:32", "1",
         nullptr, nullptr},
        {"devices/pci0000:00/0000:00:17.0/ata3/host2/target2:0:0/2:0:0:0/block", "sr0", "11:0", "1",
         nullptr, nullptr},
    };
    // As in a real sysfs, class/block holds only symlinks, one per disk and per partition, each
    // pointing into the devices tree.
    QDir().mkpath(root + QStringLiteral("/class/block"));
    for (const Device& device : devices) {
        const QString disk = root + QLatin1Char('/') + QLatin1String(device.diskPath) +
                             QLatin1Char('/') + QLatin1String(device.disk);
        // Each value ends in a newline, the way the kernel writes these files.
        writeFileBytes(disk + QStringLiteral("/dev"), QByteArray(device.number) + "\n");
        writeFileBytes(disk + QStringLiteral("/removable"), QByteArray(device.removable) + "\n");
        // Only the mmc disks get device/type. "SD" marks mmcblk0, whose card is expected among the
        // removable mounts, while "MMC" marks mmcblk1, whose partition is expected to be left out.
        if (device.mmcType)
            writeFileBytes(disk + QStringLiteral("/device/type"),
                           QByteArray(device.mmcType) + "\n");
        QVERIFY(
            QFile::link(disk, root + QStringLiteral("/class/block/") + QLatin1String(device.disk)));
        // A partition folder is nested inside its disk's folder and carries a partition file
        // holding 1.
        if (device.partition) {
            const QString part = disk + QLatin1Char('/') + QLatin1String(device.partition);
            writeFileBytes(part + QStringLiteral("/dev"),
                           QByteArray(device.partitionNumber) + "\n");
            writeFileBytes(part + QStringLiteral("/partition"), "1\n");
            QVERIFY(QFile::link(part, root + QStringLiteral("/class/block/") +
                                          QLatin1String(device.partition)));
        }
    }
}

} // namespace

class TestDriveTable : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled in by initTestCase and read by the tests that follow; it names the fake class/block
    // folder and mountinfo file.
    platform::MountSources m_sources;
    QString m_mnt;

    // Builds one mountinfo-style line: mount id, parent 22, major:minor, root "/", mount point,
    // options, the "-" separator, file system type and source. Spaces in the mount point become
    // \040, so "stick one" is written as "stick\040one".
    QByteArray mountLine(int id, const char* number, const QString& point, const char* fs) {
        QByteArray escaped = QFile::encodeName(point);
        escaped.replace(" ", "\\040");
        return QByteArray::number(id) + " 22 " + number + " / " + escaped +
               " rw,relatime shared:1 - " + fs + " /dev/x rw\n";
    }

private slots:
    void initTestCase() {
        buildSysfs(m_dir.filePath(QStringLiteral("sys")));
        m_mnt = m_dir.filePath(QStringLiteral("mnt"));
        // "stick one" contains a space so the \040 escape gets exercised.
        for (const char* name : {"root", "stick one", "card", "reader", "cdrom", "bind", "configE",
                                 "configF", "usb disk", "emmc"})
            QVERIFY(QDir().mkpath(m_mnt + QLatin1Char('/') + QLatin1String(name)));
        m_sources.sysClassBlock = m_dir.filePath(QStringLiteral("sys/class/block"));
        m_sources.mountInfo = m_dir.filePath(QStringLiteral("mountinfo"));
        // Device 8:17 is mounted twice, once as the stick and once as a bind mount under it. The
        // proc line's 0:45 matches no fake device, and the last line cannot be parsed.
        writeFileBytes(
            m_sources.mountInfo,
            mountLine(21, "8:1", m_mnt + QStringLiteral("/root"), "ext4") +
                mountLine(30, "8:17", m_mnt + QStringLiteral("/stick one"), "vfat") +
                mountLine(31, "179:1", m_mnt + QStringLiteral("/card"), "vfat") +
                mountLine(32, "8:32", m_mnt + QStringLiteral("/reader"), "vfat") +
                mountLine(33, "11:0", m_mnt + QStringLiteral("/cdrom"), "iso9660") +
                mountLine(34, "8:17", m_mnt + QStringLiteral("/stick one/bind"), "vfat") +
                mountLine(36, "8:49", m_mnt + QStringLiteral("/usb disk"), "ntfs3") +
                mountLine(37, "179:9", m_mnt + QStringLiteral("/emmc"), "ext4") +
                "35 22 0:45 / /proc rw - proc proc rw\n"
                "garbage line\n");
    }

    void findsRemovableMountsOnly() {
        const QList<platform::RemovableMount> mounts = platform::findRemovableMounts(m_sources);
        QStringList seen;
        for (const platform::RemovableMount& mount : mounts)
            seen << QStringLiteral("%1 %2 %3")
                        .arg(QFileInfo(mount.mountPoint).fileName(), mount.device)
                        .arg(int(mount.type));
        // In this expected list, sda1, sdd1 and mmcblk1p1 are absent, sdb1 appears once despite
        // its bind mount, and the proc and garbage lines yield nothing. The order follows the
        // mount point paths.
        QCOMPARE(seen, QStringList({"card mmcblk0p1 1", "cdrom sr0 4", "reader sdc 1",
                                    "stick one sdb1 1"}));
    }

    void configuredLettersThenMountsInPathOrder() {
        platform::DriveTable table;
        // Configured entries: a lower-case letter, a fixed drive, C pointing at the ext4 root
        // mount, and H with an empty path.
        table.setConfigured({{"e", m_mnt + QStringLiteral("/configE,removable")},
                             {"F", m_mnt + QStringLiteral("/configF,fixed")},
                             {"C", m_mnt + QStringLiteral("/root,removable")},
                             {"H", QStringLiteral(",removable")}});
        table.setMountSources(m_sources);

        QStringList letters;
        for (const platform::Drive& drive : table.drives())
            letters << QStringLiteral("%1=%2/%3")
                           .arg(drive.letter)
                           .arg(QFileInfo(drive.root).fileName())
                           .arg(int(drive.type));
        // Traced: E and F keep their configured folders, while C and H yield no drive. Found
        // mounts take the remaining letters from D in path order: card D, cdrom G, reader H, stick
        // one I. Type 1 is Removable (see 'e' below) and 2 comes from the ",fixed" entry.
        QCOMPARE(letters, QStringList({"D=card/1", "E=configE/1", "F=configF/2", "G=cdrom/4",
                                       "H=reader/1", "I=stick one/1"}));
        // The lower-case 'e' finds the drive configured as "e".
        QCOMPARE(table.type(QLatin1Char('e')), platform::DriveType::Removable);
        QVERIFY(!table.exists(QLatin1Char('C')));
        QVERIFY(!table.exists(QLatin1Char('J')));
        // A letter with no drive gives an empty root.
        QCOMPARE(table.root(QLatin1Char('J')), QString());
    }

    void pulledOutDriveIsGone() {
        QTemporaryDir stick;
        platform::DriveTable table;
        table.setConfigured({{"E", stick.path() + QStringLiteral(",removable")}});
        QVERIFY(table.exists(QLatin1Char('E')));
        // exists checks the folder again on each call, so removing it after setConfigured makes
        // the drive gone and its type Unknown.
        QVERIFY(stick.remove());
        QVERIFY(!table.exists(QLatin1Char('E')));
        QCOMPARE(table.type(QLatin1Char('E')), platform::DriveType::Unknown);
    }

    void missingSourcesGiveNoMounts() {
        // Neither path exists; the result is simply an empty list.
        const platform::MountSources nowhere{m_dir.filePath(QStringLiteral("none")),
                                             m_dir.filePath(QStringLiteral("none2"))};
        QVERIFY(platform::findRemovableMounts(nowhere).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDriveTable)
#include "test_drivetable.moc"
