// The folder that stands in for the registry: key folders and value files as another
// program may have left them, looked up, written and deleted by key paths.
// Input parts: folders to create (one a line, "/" between levels), value files to place
// (one a line, into the folder of the same line number), key paths to work on, value names.

#include "support/FuzzInput.h"

#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList linesOf(const QList<QByteArray>& parts, int index, int most) {
    if (index >= parts.size())
        return {};
    return QString::fromUtf8(parts[index]).split(u'\n').mid(0, most);
}

// A relative path the harness may create: no way up, no absolute path.
bool insideRoot(const QString& path) {
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    return !segments.isEmpty() && !segments.contains(QStringLiteral("..")) &&
           !segments.contains(QStringLiteral("."));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString base = fuzz::scratchFolder() + QStringLiteral("/store");
    QDir(base).removeRecursively();
    const QString root = base + QStringLiteral("/HKEY_LOCAL_MACHINE");
    const QString sentinel = base + QStringLiteral("/outside/keep.mv");
    fuzz::writeFile(sentinel, "keep");
    QDir().mkpath(root);

    const QStringList folders = linesOf(parts, 0, 16);
    QStringList created;
    for (const QString& folder : folders) {
        if (insideRoot(folder) && QDir(root).mkpath(folder))
            created << root + u'/' + folder;
        else
            created << root;
    }
    const QStringList valueFiles = linesOf(parts, 1, 16);
    for (int i = 0; i < valueFiles.size() && !created.isEmpty(); ++i) {
        const QString name = valueFiles[i];
        if (!name.isEmpty() && !name.contains(u'/') && name != u"." && name != u"..")
            QFile(created[i % created.size()] + u'/' + name).open(QIODevice::WriteOnly);
    }

    platform::RegistryStore store(root);
    // Every value written waits for the disk, so only the first keys get values.
    const QStringList names = linesOf(parts, 3, 4);
    int keysWithValues = 2;
    for (const QString& key : linesOf(parts, 2, 16)) {
        (void)store.canOpen(key, platform::RegistryStore::Access::Read);
        (void)store.canOpen(key, platform::RegistryStore::Access::All);
        for (const QString& name : store.valueNames(key))
            (void)store.value(key, name);
        for (const QString& name : keysWithValues-- > 0 ? names : QStringList()) {
            const QByteArray bytes = name.toUtf8() + "\x01";
            if (store.setValue(key, name, bytes) &&
                (store.value(key, name) != bytes || !store.valueNames(key).contains(name)))
                fuzz::fail("a value written does not read back under its name");
        }
        if (store.createKey(key) && store.folderOf(key).isEmpty())
            fuzz::fail("a key created is not found");
        const QString folder = store.folderOf(key);
        if (!folder.isEmpty() && !QFileInfo(folder).absoluteFilePath().startsWith(root + u'/') &&
            QFileInfo(folder).absoluteFilePath() != root)
            fuzz::fail("a key resolves outside the store");
        for (const QString& subkey : store.subkeys(key))
            (void)store.subkeys(key + u'\\' + subkey);
        (void)store.deleteKey(key);
    }
    if (!QFileInfo::exists(sentinel))
        fuzz::fail("a deletion reached outside the store");
    return 0;
}
