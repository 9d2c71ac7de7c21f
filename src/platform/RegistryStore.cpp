#include "platform/RegistryStore.h"

#include "platform/AppDir.h"
#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <unistd.h>

namespace platform {

namespace {

// Registry key names never contain a backslash, so a folder whose name has one is never a
// key: deletions park a key under such a name before removing its files.
const QChar kNotAKey = QLatin1Char('\\');

QStringList segmentsOf(const QString& keyPath) {
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool usableSegment(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(QLatin1Char('/'));
}

// Whether `path` (after following every link) lies within the store's root. A symbolic link
// planted in the store must never lead a read, a write or a deletion out of it.
bool withinRoot(const QString& path, const QString& root) {
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    return !real.isEmpty() && !realRoot.isEmpty() &&
           (real == realRoot || real.startsWith(realRoot + QLatin1Char('/')));
}

QStringList childFolders(const QString& folder, const QString& root) {
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString& n) {
                                   return n.contains(kNotAKey) ||
                                          !withinRoot(folder + QLatin1Char('/') + n, root);
                               }),
                names.end());
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

// Value names may hold any character; '/' and '%' are escaped, and the unnamed (default)
// value is stored as "%".
QString fileNameForValue(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("%");
    QString escaped = name;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%25"));
    escaped.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    if (escaped == u"." || escaped == u"..")
        escaped.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return escaped;
}

QString valueNameForFile(const QString& fileName) {
    if (fileName == u"%")
        return {};
    return QString::fromUtf8(QByteArray::fromPercentEncoding(fileName.toUtf8()));
}

} // namespace

RegistryStore::RegistryStore(const QString& rootFolder) : m_root(QDir::cleanPath(rootFolder)) {}

RegistryStore RegistryStore::localMachine() {
    QString root = config().registryRoot;
    if (root.isEmpty())
        root = appPath(QStringLiteral("\\registry"));
    return RegistryStore(joinNative(root, hiveFolderName()));
}

QString RegistryStore::folderOf(const QString& keyPath) const {
    QString folder = m_root;
    if (!QFileInfo(folder).isDir())
        return {};
    for (const QString& segment : segmentsOf(keyPath)) {
        if (!usableSegment(segment))
            return {};
        const QString exact = folder + QLatin1Char('/') + segment;
        if (QFileInfo(exact).isDir() && withinRoot(exact, m_root)) {
            folder = exact;
            continue;
        }
        const QStringList children = childFolders(folder, m_root);
        const auto match = std::find_if(children.begin(), children.end(), [&](const QString& c) {
            return c.compare(segment, Qt::CaseInsensitive) == 0;
        });
        if (match == children.end())
            return {};
        folder += QLatin1Char('/') + *match;
    }
    return folder;
}

bool RegistryStore::canOpen(const QString& keyPath, Access access) const {
    const QString folder = folderOf(keyPath);
    if (folder.isEmpty())
        return false;
    const int mode = access == Access::All ? (R_OK | W_OK | X_OK) : (R_OK | X_OK);
    return ::access(QFile::encodeName(folder).constData(), mode) == 0;
}

QStringList RegistryStore::subkeys(const QString& keyPath) const {
    const QString folder = folderOf(keyPath);
    return folder.isEmpty() ? QStringList() : childFolders(folder, m_root);
}

QStringList RegistryStore::valueNames(const QString& keyPath) const {
    const QString folder = folderOf(keyPath);
    if (folder.isEmpty())
        return {};
    QStringList names;
    for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        names << valueNameForFile(file);
    return names;
}

std::optional<QByteArray> RegistryStore::value(const QString& keyPath, const QString& name) const {
    const QString folder = folderOf(keyPath);
    if (folder.isEmpty())
        return std::nullopt;
    const QString file = folder + QLatin1Char('/') + fileNameForValue(name);
    if (!withinRoot(file, m_root))
        return std::nullopt;
    Result<FileBytes> read = readRegularFile(file);
    if (!read)
        return std::nullopt;
    return std::move(read->bytes);
}

bool RegistryStore::createKey(const QString& keyPath) {
    QString folder = m_root;
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& segment : segmentsOf(keyPath)) {
        if (!usableSegment(segment))
            return false;
        const QString existing = RegistryStore(folder).folderOf(segment);
        if (!existing.isEmpty()) {
            folder = existing;
            continue;
        }
        folder += QLatin1Char('/') + segment;
        if (!QDir().mkdir(folder) && !(QFileInfo(folder).isDir() && withinRoot(folder, m_root)))
            return false;
    }
    return true;
}

bool RegistryStore::setValue(const QString& keyPath, const QString& name, const QByteArray& data) {
    const QString folder = folderOf(keyPath);
    if (folder.isEmpty())
        return false;
    // The atomic writer replaces a symbolic link planted as the value instead of writing
    // through it.
    return writeFileAtomically(folder + QLatin1Char('/') + fileNameForValue(name), data).ok();
}

bool RegistryStore::deleteKey(const QString& keyPath) {
    if (segmentsOf(keyPath).isEmpty())
        return false; // the hive itself
    const QString folder = folderOf(keyPath);
    if (folder.isEmpty() || !childFolders(folder, m_root).isEmpty())
        return false;
    // Move the key out of sight in one step, so it is either whole or gone, then drop it.
    const QString parked = QFileInfo(folder).absolutePath() + QLatin1Char('/') + kNotAKey +
                           QUuid::createUuid().toString(QUuid::Id128);
    if (!QDir().rename(folder, parked))
        return false;
    // A key reached through a link is only the link: what it points to is another key's,
    // never removed through it. Inside a real folder, links are removed, not followed.
    if (QFileInfo(parked).isSymLink())
        QFile::remove(parked);
    else
        QDir(parked).removeRecursively();
    return true;
}

} // namespace platform
