#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A stand-in for the system registry, kept in a folder: every key is a folder, every value
// a file holding the value's bytes. Key paths are written as in the registry
// ("SOFTWARE\Microsoft\Windows NT"), relative to the store's root, which stands for one hive.
//
// As in the registry, a path segment finds its key whatever the letter case (an exact
// match wins when the folder tree holds both), subkeys enumerate in case-insensitive
// name order, and a key that still has subkeys cannot be deleted.
class RegistryStore {
public:
    enum class Access { Read, All };

    explicit RegistryStore(const QString& rootFolder);

    // The store for HKEY_LOCAL_MACHINE under the configured registry root.
    static RegistryStore localMachine();
    static QString hiveFolderName() { return QStringLiteral("HKEY_LOCAL_MACHINE"); }

    QString root() const { return m_root; }

    // Whether the key exists and the caller may read it (Access::Read) or also change it
    // (Access::All), as opening a registry key with that access would succeed.
    bool canOpen(const QString& keyPath, Access access) const;

    // Subkey names, in enumeration order; empty when the key does not exist.
    QStringList subkeys(const QString& keyPath) const;
    QStringList valueNames(const QString& keyPath) const;
    std::optional<QByteArray> value(const QString& keyPath, const QString& name) const;

    // Creates the key and any missing parents.
    bool createKey(const QString& keyPath);
    bool setValue(const QString& keyPath, const QString& name, const QByteArray& data);

    // Deletes a key with its values. Refused (false) when it has subkeys or does not exist.
    bool deleteKey(const QString& keyPath);

    // The folder that holds a key, empty when the key does not exist.
    QString folderOf(const QString& keyPath) const;

private:
    QString m_root;
};

} // namespace platform
