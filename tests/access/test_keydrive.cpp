/*
 * Tests how KeyFiles::findKeyDrive picks the key drive from the fixture's drive table and prepares
 * the key store folders. Each test plugs folders in as lettered drives and writes a pair file. It
 * then checks the returned state, the letter left in KeyCipher::keyDrive, and which mavo folders
 * exist afterwards, both on the drive and in the application folder.
 */
#include "KeyStoreFixture.h"

#include "access/KeyCipher.h"
#include "access/KeyFiles.h"
#include "platform/FileAttributes.h"

#include <QFileInfo>
#include <QtTest>

namespace {
const QStringList kKeyStoreFolders{QStringLiteral("/mavo"), QStringLiteral("/mavo/encrypt")};

// True only when both the mavo folder and its encrypt subfolder exist under root.
bool hasKeyStore(const QString& root) {
    for (const QString& folder : kKeyStoreFolders)
        if (!QFileInfo(root + folder).isDir())
            return false;
    return true;
}
} // namespace

class TestKeyDrive : public QObject {
    Q_OBJECT

private slots:
    void highestRemovableLetterWins() {
        KeyStoreFixture fx;
        fx.plugDrives({{"E", "removable"}, {"G", "removable"}, {"H", "fixed"}});
        writeFileBytes(fx.driveRoot("E") + "/mavo/encrypt/chat.mv", "3UGA5\r\n");

        // G is chosen over E even though only E holds a pair file, so the state is NoPairFile; the
        // fixed drive H is passed over.
        QCOMPARE(KeyFiles::findKeyDrive(), KeyFiles::KeyDriveState::NoPairFile);
        QCOMPARE(KeyCipher::keyDrive, QStringLiteral("G"));
        // The folders are made on the drive found, and only there.
        QVERIFY(hasKeyStore(fx.driveRoot("G")));
        QVERIFY(!QFileInfo::exists(fx.driveRoot("H") + "/mavo"));
        QVERIFY(hasKeyStore(fx.appFile("\\")));
        QCOMPARE(QFileInfo(KeyCipher::pairFilePath()).path(), fx.driveRoot("G") + "/mavo/encrypt");
    }

    void noRemovableDrive_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("type");
        QTest::newRow("fixed disk") << "E"
                                    << "fixed";
        QTest::newRow("letter C is never looked at") << "C"
                                                     << "removable";
    }
    void noRemovableDrive() {
        QFETCH(QString, letter);
        QFETCH(QString, type);
        KeyStoreFixture fx;
        fx.plugDrives({{letter, type}});
        writeFileBytes(fx.driveRoot(letter) + "/mavo/encrypt/chat.mv", "3UGA5\r\n");
        // A stale letter set beforehand must be cleared when no drive qualifies.
        KeyCipher::keyDrive = QStringLiteral("Q");
        QCOMPARE(KeyFiles::findKeyDrive(), KeyFiles::KeyDriveState::NoDrive);
        QCOMPARE(KeyCipher::keyDrive, QString());
        // Without a key drive, the application folder's store is not created either.
        QVERIFY(!QFileInfo::exists(fx.appFile("\\mavo")));
    }

    void pulledOutBetweenActions() {
        KeyStoreFixture fx;
        fx.plugDrives({{"F", "removable"}});
        writeFileBytes(fx.driveRoot("F") + "/mavo/encrypt/chat.mv", "3UGA5\r\n");
        QCOMPARE(KeyFiles::findKeyDrive(), KeyFiles::KeyDriveState::Ready);
        // Removing the drive's folder takes it out of reach; the next scan then reports NoDrive
        // and clears the letter.
        QVERIFY(QDir(fx.driveRoot("F")).removeRecursively());
        QCOMPARE(KeyFiles::findKeyDrive(), KeyFiles::KeyDriveState::NoDrive);
        QCOMPARE(KeyCipher::keyDrive, QString());
    }

    void existingFoldersUntouched() {
        KeyStoreFixture fx;
        fx.plugDrives({{"E", "removable"}});
        writeFileBytes(fx.driveRoot("E") + "/mavo/encrypt/chat.mv", "3UGA5\r\n");
        writeFileBytes(fx.appFile("\\mavo\\encrypt\\userkey.mv"), "123\r\n");
        const QDateTime before = QFileInfo(fx.appFile("\\mavo\\encrypt")).lastModified();
        QCOMPARE(KeyFiles::findKeyDrive(), KeyFiles::KeyDriveState::Ready);
        QCOMPARE(fileBytes(fx.appFile("\\mavo\\encrypt\\userkey.mv")), QByteArray("123\r\n"));
        QCOMPARE(fileBytes(KeyCipher::pairFilePath()), QByteArray("3UGA5\r\n"));
        // The encrypt folder's unchanged modification time shows that nothing was created or
        // rewritten inside it.
        QCOMPARE(QFileInfo(fx.appFile("\\mavo\\encrypt")).lastModified(), before);
    }

    void folderThatCannotBeMadeDoesNotStopTheScan() {
        KeyStoreFixture fx;
        fx.plugDrives({{"E", "removable"}});
        // A file named like the folder blocks both levels on the drive.
        writeFileBytes(fx.driveRoot("E") + "/mavo", "not a folder");
        // The drive is still chosen though its folders cannot be made, and the application
        // folder's store is still created.
        QCOMPARE(KeyFiles::findKeyDrive(), KeyFiles::KeyDriveState::NoPairFile);
        QCOMPARE(KeyCipher::keyDrive, QStringLiteral("E"));
        QVERIFY(hasKeyStore(fx.appFile("\\")));
    }

    void hiddenPairFileCountsAsMissing() {
        KeyStoreFixture fx;
        fx.plugDrives({{"E", "removable"}});
        const QString pair = fx.driveRoot("E") + "/mavo/encrypt/chat.mv";
        writeFileBytes(pair, "3UGA5\r\n");
        // Skips where the attributes cannot be stored; otherwise the pair file with the attribute
        // set must count as missing.
        if (!platform::setDosAttributes(pair, {true, false}))
            QSKIP("the temporary folder's file system does not store user extended attributes");
        QCOMPARE(KeyFiles::findKeyDrive(), KeyFiles::KeyDriveState::NoPairFile);
    }
};

QTEST_GUILESS_MAIN(TestKeyDrive)
#include "test_keydrive.moc"
