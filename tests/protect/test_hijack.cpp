/*
 * Tests ComponentRepair::removeHijacks and deleteHijackKey against a registry store rooted in a
 * new temporary folder for each test. init points the config at that folder, so registry() and the
 * code under test share one store. plant creates the hijack key and the given subkeys, giving each
 * top-level subkey a Debugger value. Each row then compares the subkeys left and the names the
 * removal reports as failed.
 */
#include "platform/Config.h"
#include "platform/RegistryStore.h"
#include "protect/ComponentRepair.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

class TestHijack : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;

    // Resolves through the current config, so it sees the folder set by init.
    platform::RegistryStore registry() const { return platform::RegistryStore::localMachine(); }

    // "Name" is a key; "Name/Child" a key with a subkey. Every key gets a debugger value.
    void plant(const QStringList& keys) {
        platform::RegistryStore store = registry();
        QVERIFY(store.createKey(ComponentRepair::kHijackKeyPath));
        for (QString key : keys) {
            // Slashes in the row data become key separators, so "Pellam.exe/Child" creates
            // Pellam.exe with a subkey.
            key.replace('/', '\\');
            QVERIFY(store.createKey(ComponentRepair::kHijackKeyPath + "\\" + key));
            const QString top = ComponentRepair::kHijackKeyPath + "\\" + key.section('\\', 0, 0);
            // Only the top-level entry gets the value, and planting a subkey again just rewrites
            // it.
            QVERIFY(store.setValue(top, "Debugger", "C:\\evil.exe"));
        }
    }

private slots:
    void init() {
        // A new root each time, so every test starts with no hijack key.
        root = std::make_unique<QTemporaryDir>();
        platform::Config config;
        config.registryRoot = root->path();
        platform::setConfig(config);
    }

    void removeHijacks_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("failed"); // hijacks the removal reports as left
        QTest::newRow("all three, two of them adjacent")
            << QStringList{"halvengine.exe", "Pellam.exe", "tslrun.exe", "notepad.exe"}
            << QStringList{"notepad.exe"} << QStringList{};
        QTest::newRow("others around and between")
            << QStringList{"a.exe", "halvengine.exe", "m.exe", "Pellam.exe", "z.exe"}
            << QStringList{"a.exe", "m.exe", "z.exe"} << QStringList{};
        // Only the exact spellings are removed, and the rest are listed ignoring case.
        QTest::newRow("other letter case is not a match")
            << QStringList{"pellam.exe", "HALVENGINE.EXE", "Tslrun.exe"}
            << QStringList{"HALVENGINE.EXE", "pellam.exe", "Tslrun.exe"} << QStringList{};
        // tslrun.exe is still removed. Pellam.exe stays because it has a subkey, and it is the one
        // name reported.
        QTest::newRow("a key with subkeys cannot be deleted")
            << QStringList{"Pellam.exe/Child", "tslrun.exe"} << QStringList{"Pellam.exe"}
            << QStringList{"Pellam.exe"};
        QTest::newRow("nothing to remove")
            << QStringList{"x.exe"} << QStringList{"x.exe"} << QStringList{};
    }

    void removeHijacks() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, failed);
        plant(before);
        QCOMPARE(ComponentRepair::removeHijacks(), failed);
        QCOMPARE(registry().subkeys(ComponentRepair::kHijackKeyPath), after);
        // The entries left keep the Debugger value planted for them.
        for (const QString& kept : after) // what is left keeps its values
            QCOMPARE(registry().value(ComponentRepair::kHijackKeyPath + "\\" + kept, "Debugger"),
                     std::optional<QByteArray>("C:\\evil.exe"));
    }

    // A link planted as a hijack entry is never followed: the folder it points to keeps its
    // files.
    void linkedHijackLeavesItsTargetAlone() {
        plant({"tslrun.exe"});
        const QString outside = root->filePath("elsewhere");
        writeFileBytes(outside + "/document.txt", "mine");
        const QString keyFolder = registry().folderOf(ComponentRepair::kHijackKeyPath);
        // A link named like a hijack, planted directly in the key's folder, pointing at a folder
        // outside the store.
        QVERIFY(QFile::link(outside, keyFolder + "/Pellam.exe"));

        ComponentRepair::removeHijacks();

        QCOMPARE(fileBytes(outside + "/document.txt"), QByteArray("mine"));
        // tslrun.exe and the link are both gone from the key, while the target folder keeps its
        // file.
        QCOMPARE(registry().subkeys(ComponentRepair::kHijackKeyPath), QStringList());
    }

    void missingKeyIsPassedOver() {
        // The fresh root has no hijack key, so nothing is removed and nothing is reported.
        QVERIFY(ComponentRepair::removeHijacks().isEmpty()); // no store at all
        QVERIFY(!ComponentRepair::deleteHijackKey("Pellam.exe"));
        // Asking for subkeys of the missing key gives an empty list.
        QVERIFY(registry().subkeys(ComponentRepair::kHijackKeyPath).isEmpty());
    }
};

QTEST_MAIN(TestHijack)
#include "test_hijack.moc"
