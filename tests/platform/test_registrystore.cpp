/*
 * Tests for RegistryStore, which keeps registry keys as folders under a root folder and their
 * values as entries inside those folders. Every test builds a store on its own temporary folder.
 * Most calls name a key by a backslash path and look it up ignoring letter case. Writes either
 * replace a value whole or leave the old one. Planted symbolic links are checked so that they
 * never carry a read, write or deletion outside the root.
 */
#include "platform/RegistryStore.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using platform::RegistryStore;

class TestRegistryStore : public QObject {
    Q_OBJECT

private slots:
    void keysAreFoldersFoundInAnyLetterCase() {
        QTemporaryDir dir;
        RegistryStore store(dir.path());
        QVERIFY(store.createKey("SOFTWARE\\Vendor\\App"));
        // Each backslash in a key path becomes one folder level, so "SOFTWARE\\Vendor\\App" is the
        // folder SOFTWARE/Vendor/App under the root.
        QVERIFY(QFileInfo(dir.filePath("SOFTWARE/Vendor/App")).isDir());
        // Every level of the path is matched ignoring letter case, and the key can be opened with
        // all access rights.
        QVERIFY(store.canOpen("software\\VENDOR\\app", RegistryStore::Access::All));
        QVERIFY(!store.canOpen("SOFTWARE\\Other", RegistryStore::Access::Read));
        // A path that climbs above the root through ".." is refused, even for reading.
        QVERIFY(!store.canOpen("SOFTWARE\\..\\..", RegistryStore::Access::Read));

        // Creating with other letter case reuses the key instead of adding a twin.
        QVERIFY(store.createKey("software\\vendor\\App2"));
        // App2 lands in the existing Vendor folder beside App, keeping that folder's own spelling
        // rather than a new lower-case folder.
        QCOMPARE(store.subkeys("SOFTWARE\\Vendor"), (QStringList{"App", "App2"}));
    }

    void subkeysEnumerateIgnoringCase() {
        QTemporaryDir dir;
        RegistryStore store(dir.path());
        for (const char* name : {"b", "C", "a", "B2"})
            QVERIFY(store.createKey(QStringLiteral("K\\") + name));
        // The order ignores letter case: byte order would put "B2" and "C" before "a" and "b".
        QCOMPARE(store.subkeys("K"), (QStringList{"a", "b", "B2", "C"}));
        // Listing a key that does not exist gives an empty list rather than an error.
        QCOMPARE(store.subkeys("missing"), QStringList());
    }

    void valuesRoundTrip() {
        QTemporaryDir dir;
        RegistryStore store(dir.path());
        QVERIFY(store.createKey("K"));
        // Each of these names must still map to its own entry: the empty name, one holding a
        // slash, one holding a percent sign, and "..".
        const QStringList names{"", "Debugger", "a/b", "100%", ".."};
        for (const QString& name : names)
            QVERIFY2(store.setValue("K", name, name.toUtf8() + "!"), qPrintable(name));
        for (const QString& name : names)
            QCOMPARE(store.value("k", name), std::optional<QByteArray>(name.toUtf8() + "!"));
        // Five names give five entries, so no two of the odd names collapsed onto one stored
        // entry.
        QCOMPARE(store.valueNames("K").size(), names.size());
        QCOMPARE(store.value("K", "absent"), std::nullopt);
        // Setting a value never creates a missing key.
        QVERIFY(!store.setValue("absent", "x", "y"));
    }

    void fullDiskKeepsTheOldValue() {
        QTemporaryDir dir;
        RegistryStore store(dir.path());
        QVERIFY(store.createKey("K"));
        QVERIFY(store.setValue("K", "Debugger", "old"));
        bool written = true;
        {
            // The limit lives only inside these braces, so the reads below run without it.
            FileSizeLimit full(8);
            written = store.setValue("K", "Debugger", QByteArray(4096, 'x'));
        }
        QVERIFY(!written);
        QCOMPARE(store.value("K", "Debugger"), std::optional<QByteArray>("old"));
        // After the failed write only the old entry is listed, with no partial or leftover file
        // showing up as a value.
        QCOMPARE(store.valueNames("K"), QStringList{"Debugger"});
    }

    // Links planted in the store never lead a read, a write or a deletion out of it; a link
    // to another key is deleted as a link, leaving that key whole.
    void linksNeverLeadOutOfTheStore() {
        QTemporaryDir dir;
        const QString outside = dir.filePath("outside");
        writeFileBytes(outside + "/precious.txt", "keep me");
        writeFileBytes(outside + "/sub/deeper.txt", "keep me too");
        const QString root = dir.filePath("store");
        RegistryStore store(root);
        QVERIFY(store.createKey("Ifeo\\Real"));
        QVERIFY(store.setValue("Ifeo\\Real", "Debugger", "real"));
        // This link points at a folder outside the store and sits where a key would be.
        QVERIFY(QFile::link(outside, root + "/Ifeo/Pellam.exe"));
        // This link points at another key inside the store.
        QVERIFY(QFile::link(root + "/Ifeo/Real", root + "/Ifeo/Alias"));
        QVERIFY(QDir().mkpath(root + "/Ifeo/Holder"));
        QVERIFY(QFile::link(outside, root + "/Ifeo/Holder/Escape"));
        // This value entry is a link to a file outside the store.
        QVERIFY(QFile::link(outside + "/precious.txt", root + "/Ifeo/Real/Linked"));

        // The link to the inner key is listed as a subkey, but the link that leads outside the
        // store is not.
        QCOMPARE(store.subkeys("Ifeo"), (QStringList{"Alias", "Holder", "Real"}));
        QVERIFY(!store.canOpen("Ifeo\\Pellam.exe", RegistryStore::Access::Read));
        QVERIFY(!store.deleteKey("Ifeo\\Pellam.exe"));
        QVERIFY(!store.deleteKey("Ifeo\\pellam.EXE"));
        // A new key cannot be created through the outside link either.
        QVERIFY(!store.createKey("Ifeo\\Pellam.exe\\New"));
        // A value behind a link reads as absent rather than returning the outside file's bytes.
        QVERIFY(!store.value("Ifeo\\Real", "Linked"));
        QVERIFY(store.setValue("Ifeo\\Real", "Linked", "replaced")); // the link, not its target
        QCOMPARE(store.value("Ifeo\\Real", "Linked"), std::optional<QByteArray>("replaced"));

        QVERIFY(store.deleteKey("Ifeo\\Holder")); // its link is no subkey, and is not followed
        QVERIFY(store.deleteKey("Ifeo\\Alias"));
        // Deleting Alias removed only the link, so Real is still there with its value.
        QCOMPARE(store.subkeys("Ifeo"), QStringList{"Real"});
        QCOMPARE(store.value("Ifeo\\Real", "Debugger"), std::optional<QByteArray>("real"));

        // The outside files and folder end up byte for byte as planted, and nothing was added
        // beside them.
        QCOMPARE(fileBytes(outside + "/precious.txt"), QByteArray("keep me"));
        QCOMPARE(fileBytes(outside + "/sub/deeper.txt"), QByteArray("keep me too"));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"precious.txt", "sub"}));
    }

    void deleteRefusesKeysWithSubkeys() {
        QTemporaryDir dir;
        RegistryStore store(dir.path());
        // One call creates every missing level: K, Parent and Child.
        QVERIFY(store.createKey("K\\Parent\\Child"));
        QVERIFY(store.setValue("K\\Parent", "v", "1"));
        // The key is refused while Child exists, and its value survives the attempt.
        QVERIFY(!store.deleteKey("K\\Parent"));
        QCOMPARE(store.value("K\\Parent", "v"), std::optional<QByteArray>("1"));

        // The delete path is matched ignoring case at every level.
        QVERIFY(store.deleteKey("k\\parent\\CHILD"));
        QVERIFY(store.deleteKey("K\\Parent")); // values go with it
        QCOMPARE(store.subkeys("K"), QStringList());
        // Hidden entries are listed too, so this also shows that no hidden file is left behind in
        // K.
        QCOMPARE(QDir(dir.filePath("K"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList()); // nothing left behind
        QVERIFY(!store.deleteKey("K\\Parent"));
        // The empty path names the root of the store, which is never deleted.
        QVERIFY(!store.deleteKey("")); // the hive itself
    }
};

QTEST_MAIN(TestRegistryStore)
#include "test_registrystore.moc"
