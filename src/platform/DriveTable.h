#pragma once

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>

namespace platform {

// Drive types, numbered as the program expects them.
enum class DriveType { Unknown = 0, Removable = 1, Fixed = 2, Remote = 3, CdRom = 4, RamDisk = 5 };

struct Drive {
    QChar letter;
    QString root; // the folder that stands for "<letter>:\"
    DriveType type = DriveType::Unknown;
};

// Where removable mounts are looked up; tests point these at fixture files.
struct MountSources {
    QString mountInfo = QStringLiteral("/proc/self/mountinfo");
    QString sysClassBlock = QStringLiteral("/sys/class/block");
};

// Drive letters D..Z mapped to folders. Configured letters come first
// ("E" -> "/media/usb,removable" or "/srv/data,fixed"); removable mounts found in the mount
// table then take the free letters in the order of their mount paths. A letter exists only
// while its folder does, so a configured stick that is pulled out is seen as gone.
class DriveTable {
public:
    DriveTable() = default;

    // Entries of the [drives] section, keyed by letter. An entry without a type counts as
    // fixed; letters outside D..Z and entries without a path are ignored.
    void setConfigured(const QMap<QString, QString>& entries);

    // Enables the look-up of removable mounts from these sources at every refresh().
    void setMountSources(const MountSources& sources);

    // Rebuilds the letters from the configuration and the current mounts.
    void refresh();

    bool exists(QChar letter) const;
    DriveType type(QChar letter) const; // Unknown for a letter that does not exist
    QString root(QChar letter) const;   // empty for a letter that does not exist
    QList<Drive> drives() const;        // every mapped letter, in letter order

private:
    QMap<QChar, Drive> m_configured;
    QMap<QChar, Drive> m_drives;
    bool m_scanMounts = false;
    MountSources m_sources;
};

// A mount of a removable block device, as read from the mount table and sysfs.
struct RemovableMount {
    QString mountPoint;
    QString device; // block device name in sysfs ("sdb1", "mmcblk0p1")
    DriveType type = DriveType::Removable;
};

// Removable mounts (devices flagged removable and SD cards, not eMMC; optical drives typed
// CdRom), one per device, sorted by mount path.
QList<RemovableMount> findRemovableMounts(const MountSources& sources);

// The process-wide table: the program sets it once at start; tests replace it.
DriveTable& driveTable();
void setDriveTable(const DriveTable& table);

// The table of a running program: the configured letters plus the real removable mounts.
DriveTable systemDriveTable(const QMap<QString, QString>& configured);

} // namespace platform
