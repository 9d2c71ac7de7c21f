/*
 * Builds the table of drive letters D..Z. setConfigured parses the configured entries into
 * m_configured, and refresh() copies them into m_drives. When setMountSources has enabled
 * scanning, refresh() then reads the mount table, matches each mount's device number to a sysfs
 * block device, keeps the removable ones and gives them the lowest free letters. Every look-up
 * checks again that the letter's folder exists. The process-wide table lives in the installed
 * Environment.
 */
#include "platform/DriveTable.h"

#include "platform/Environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

// The test is inclusive and case-sensitive: 'd' compares above 'Z' and fails, so callers uppercase
// the letter first.
bool isDriveLetter(QChar letter) {
    return letter >= QLatin1Char('D') && letter <= QLatin1Char('Z');
}

QChar normalLetter(QChar letter) {
    return letter.toUpper();
}

// Reads at most 4096 bytes. A missing or unreadable file gives an empty string, which callers
// treat as no value.
QString readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(4096)).trimmed();
}

// Mount paths escape space, tab, newline and backslash as three octal digits.
QString unescapeMountPath(const QByteArray& field) {
    // Example: "/media/my\040stick" becomes "/media/my stick". A backslash not followed by three
    // octal digits is copied as it stands.
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            const bool octal = std::all_of(digits.begin(), digits.end(),
                                           [](char c) { return c >= '0' && c <= '7'; });
            if (octal) {
                out += static_cast<char>(digits.toInt(nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

// canonicalPath follows the sysfs link to the device's real folder, so a partition's parent folder
// is its disk.
struct BlockDevice {
    QString name;
    QString canonicalPath;
};

// Maps "major:minor" to the sysfs block device carrying that number.
QMap<QString, BlockDevice> blockDevicesByNumber(const QString& sysClassBlock) {
    QMap<QString, BlockDevice> devices;
    const QDir dir(sysClassBlock);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // Each dev file holds "major:minor", such as "8:17". Entries without one are skipped.
        const QString number = readSmallFile(path + QStringLiteral("/dev"));
        if (number.isEmpty())
            continue;
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // Falls back to the listed path when it cannot be resolved. A repeated number replaces the
        // earlier entry.
        devices.insert(number, BlockDevice{name, canonical.isEmpty() ? path : canonical});
    }
    return devices;
}

// Decides whether a block device is removable, and of which kind; Unknown means not.
DriveType removableType(const BlockDevice& device) {
    const QString& path = device.canonicalPath;
    // A partition's flags live on the whole disk, the folder that holds it.
    const bool isPartition = QFileInfo::exists(path + QStringLiteral("/partition"));
    // Example: for ".../sdb/sdb1" the disk is ".../sdb" and diskName is "sdb".
    const QString disk = isPartition ? QFileInfo(path).path() : path;
    const QString diskName = QFileInfo(disk).fileName();

    // Optical drives count as CdRom whatever their removable flag says.
    if (diskName.startsWith(QLatin1String("sr")))
        return DriveType::CdRom;
    // SD cards carry no removable flag; a soldered-in eMMC (type "MMC") is a fixed disk.
    if (diskName.startsWith(QLatin1String("mmcblk")))
        return readSmallFile(disk + QStringLiteral("/device/type")) == QLatin1String("MMC")
                   ? DriveType::Unknown
                   : DriveType::Removable;
    // The device's own removable flag decides, whatever bus it hangs on: a USB hard disk
    // (or stick) that reports itself as fixed is a fixed drive, as the key-drive scan expects.
    if (readSmallFile(disk + QStringLiteral("/removable")) == QLatin1String("1"))
        return DriveType::Removable;
    return DriveType::Unknown;
}

} // namespace

// An unreadable mount table gives an empty list.
QList<RemovableMount> findRemovableMounts(const MountSources& sources) {
    QList<RemovableMount> mounts;
    QFile file(sources.mountInfo);
    if (!file.open(QIODevice::ReadOnly))
        return mounts;
    const QMap<QString, BlockDevice> devices = blockDevicesByNumber(sources.sysClassBlock);
    QStringList seenDevices;

    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // id parent major:minor root mount-point options [optional fields] - fstype source ...
        const QList<QByteArray> fields = line.split(' ');
        // Field 2 is the device number and field 4 the mount point. Short lines, including the
        // empty one after the final newline, are skipped.
        if (fields.size() < 5)
            continue;
        const QString number = QString::fromLatin1(fields[2]);
        const auto device = devices.constFind(number);
        if (device == devices.constEnd())
            continue;
        const DriveType type = removableType(*device);
        if (type == DriveType::Unknown)
            continue;
        mounts.append(RemovableMount{unescapeMountPath(fields[4]), device->name, type});
    }
    // The sort comes before the de-duplication, so a device mounted at /media/a and /mnt/b keeps
    // /media/a. Being stable, it leaves mounts with equal paths in mount-table order.
    std::stable_sort(mounts.begin(), mounts.end(),
                     [](const RemovableMount& a, const RemovableMount& b) {
                         return a.mountPoint < b.mountPoint;
                     });
    // A device mounted twice gets one letter, at its first mount path.
    QList<RemovableMount> unique;
    for (const RemovableMount& mount : mounts) {
        if (seenDevices.contains(mount.device))
            continue;
        seenDevices << mount.device;
        unique << mount;
    }
    return unique;
}

void DriveTable::setConfigured(const QMap<QString, QString>& entries) {
    m_configured.clear();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QString key = it.key().trimmed();
        // Example: key " e " with value "/media/usb, Removable" gives letter E, root "/media/usb",
        // type Removable.
        if (key.size() != 1)
            continue;
        // Keys "e" and "E" fold to the same letter. In QMap order "E" comes first, so the "e"
        // entry replaces it.
        const QChar letter = normalLetter(key[0]);
        if (!isDriveLetter(letter))
            continue;
        QString path = it.value().trimmed();
        DriveType type = DriveType::Fixed;
        const qsizetype comma = path.lastIndexOf(QLatin1Char(','));
        // Only the text after the last comma is checked. An unknown word stays part of the path,
        // so "/data,x" is a fixed drive at "/data,x".
        if (comma >= 0) {
            const QString word = path.mid(comma + 1).trimmed().toLower();
            if (word == QLatin1String("removable")) {
                type = DriveType::Removable;
                path.truncate(comma);
            } else if (word == QLatin1String("fixed")) {
                path.truncate(comma);
            }
        }
        path = path.trimmed();
        if (path.isEmpty())
            continue;
        m_configured.insert(letter, Drive{letter, QDir::cleanPath(path), type});
    }
    // Refreshes at once, so m_drives reflects the new configuration.
    refresh();
}

void DriveTable::setMountSources(const MountSources& sources) {
    m_sources = sources;
    // Once enabled, scanning stays on for this table.
    m_scanMounts = true;
    refresh();
}

void DriveTable::refresh() {
    // Configured letters are copied even when their folder is missing. exists() judges that later.
    m_drives = m_configured;
    if (!m_scanMounts)
        return;
    // A mount at a configured root gets no second letter.
    QStringList takenRoots;
    for (const Drive& drive : std::as_const(m_configured))
        takenRoots << drive.root;
    QChar next = QLatin1Char('D');
    for (const RemovableMount& mount : findRemovableMounts(m_sources)) {
        const QString root = QDir::cleanPath(mount.mountPoint);
        if (takenRoots.contains(root))
            continue;
        // Example: with E and G configured, mounts take D, F, H and so on.
        while (isDriveLetter(next) && m_drives.contains(next))
            next = QChar(next.unicode() + 1);
        // Once Z is used, the remaining mounts get no letter.
        if (!isDriveLetter(next))
            break;
        m_drives.insert(next, Drive{next, root, mount.type});
        takenRoots << root;
    }
}

bool DriveTable::exists(QChar letter) const {
    const auto it = m_drives.constFind(normalLetter(letter));
    // A mapped letter whose folder is gone reports false, so type() and root() then give Unknown
    // and empty.
    return it != m_drives.constEnd() && QFileInfo(it->root).isDir();
}

DriveType DriveTable::type(QChar letter) const {
    return exists(letter) ? m_drives.value(normalLetter(letter)).type : DriveType::Unknown;
}

QString DriveTable::root(QChar letter) const {
    return exists(letter) ? m_drives.value(normalLetter(letter)).root : QString();
}

QList<Drive> DriveTable::drives() const {
    // QMap values come in key order, that is letter order, including letters whose folder is
    // missing.
    return m_drives.values();
}

DriveTable& driveTable() {
    // environment() always returns the same object, and installing assigns into it. The reference
    // stays valid but then sees the newly installed table.
    return environment().drives;
}

void setDriveTable(const DriveTable& table) {
    driveTable() = table;
}

DriveTable systemDriveTable(const QMap<QString, QString>& configured) {
    DriveTable table;
    table.setConfigured(configured);
    // setConfigured already refreshed without scanning; this second refresh adds the mounts from
    // /proc/self/mountinfo and /sys/class/block.
    table.setMountSources(MountSources{});
    return table;
}

} // namespace platform
