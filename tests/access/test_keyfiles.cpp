/*
 * Tests KeyFiles, the layer over KeyCipher that sets passwords, checks logins and writes stop
 * flags. setPassword draws a new pair and replaces the pair, key and offsets files; a failed
 * change puts back what it replaced, and an interrupted one leaves a pending-change journal.
 * checkLogin answers Ok, Wrong or Unreadable and leaves keyText empty. The tests compare file
 * bytes before and after a change, cap file sizes with FileSizeLimit, and build journals by hand
 * to drive finishInterruptedChange.
 */
#include "KeyStoreFixture.h"
#include "support/FileSizeLimit.h"

#include "access/KeyCipher.h"
#include "access/KeyFiles.h"

#include <QtTest>

using KeyFiles::LoginCheck;
using KeyFiles::PasswordChange;

namespace {
// Raw bytes of the pair file on the fixture's key drive.
QByteArray pairBytes() {
    return fileBytes(KeyCipher::pairFilePath());
}
} // namespace

class TestKeyFiles : public QObject {
    Q_OBJECT

private slots:
    void setThenLogin() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        const QString password = QString::fromUtf8("管理员 pw1");
        QCOMPARE(KeyFiles::setPassword(password), PasswordChange::Done);
        // The fixture's 1/1 pair has been replaced by a fresh draw.
        QVERIFY(pairBytes() != "1UGA1\r\n");

        KeyCipher::resetState();
        QCOMPARE(KeyFiles::findKeyDrive(), KeyFiles::KeyDriveState::Ready);
        QCOMPARE(KeyFiles::checkLogin(password), LoginCheck::Ok);
        // A login, right or wrong, leaves keyText empty.
        QCOMPARE(KeyCipher::keyText, QString());
        QCOMPARE(KeyFiles::checkLogin(QString::fromUtf8("管理员 pw2")), LoginCheck::Wrong);
        // A text that only ends like the password is Wrong too.
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("pw1")), LoginCheck::Wrong);
        QCOMPARE(KeyCipher::keyText, QString());
    }

    void onlyTheLatestPasswordCounts() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        QCOMPARE(KeyFiles::setPassword(QStringLiteral("first")), PasswordChange::Done);
        QCOMPARE(KeyFiles::setPassword(QStringLiteral("second")), PasswordChange::Done);
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("first")), LoginCheck::Wrong);
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("second")), LoginCheck::Ok);

        // The stop flag afterwards holds the stop word alone, under the new pair.
        const KeyFiles::StopFlags flag = KeyFiles::writeStopFlags();
        QVERIFY(flag.allWritten());
        // Each code of "stop" gives a*code+b under the pair now on the drive, and the numbers are
        // joined with no separator.
        const int a = KeyCipher::pairA, b = KeyCipher::pairB;
        QString expected;
        for (int code : {115, 116, 111, 112})
            expected += QString::number(a * code + b);
        QCOMPARE(flag.line, expected);
        QCOMPARE(fileBytes(KeyCipher::stopFlagPath()), expected.toLatin1() + "\r\n");
        // The same line goes both to the drive and to the application folder.
        QCOMPARE(fileBytes(KeyFiles::appStopFlagPath()), expected.toLatin1() + "\r\n");
    }

    void emptyPasswordNeverLogsIn() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        // An empty password is accepted and stored, but no typed text logs in with it.
        QCOMPARE(KeyFiles::setPassword(QString()), PasswordChange::Done);
        for (const QString& typed : {QString(), QStringLiteral("ab"), QStringLiteral("abc")})
            QCOMPARE(KeyFiles::checkLogin(typed), LoginCheck::Wrong);
        // One character meets the one empty offset, which cannot be undone.
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("a")), LoginCheck::Unreadable);
    }

    void unreadableFilesNeverLogIn_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // "<remove>" deletes the file
        QTest::newRow("key file missing") << "key" << QByteArray("<remove>");
        QTest::newRow("offsets missing") << "offsets" << QByteArray("<remove>");
        QTest::newRow("offsets damaged") << "offsets" << QByteArray("1xUUA2UUA\r\n");
        QTest::newRow("pair damaged") << "pair" << QByteArray("garbage\r\n");
        QTest::newRow("pair empty") << "pair" << QByteArray();
        QTest::newRow("zero multiplier") << "pair" << QByteArray("0UGA7\r\n");
    }
    void unreadableFilesNeverLogIn() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        QCOMPARE(KeyFiles::setPassword(QStringLiteral("pw")), PasswordChange::Done);
        // Picks which of the three files the row removes or overwrites.
        const QString path = file == "key"       ? KeyCipher::keyFilePath()
                             : file == "offsets" ? KeyCipher::offsetsFilePath()
                                                 : KeyCipher::pairFilePath();
        if (content == "<remove>")
            QVERIFY(QFile::remove(path));
        else
            writeFileBytes(path, content);
        // Each such case is Unreadable rather than Wrong, and keyText stays empty.
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("pw")), LoginCheck::Unreadable);
        QCOMPARE(KeyCipher::keyText, QString());
    }

    void failedChangeKeepsTheOldPassword() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        QCOMPARE(KeyFiles::setPassword(QStringLiteral("old")), PasswordChange::Done);
        const QByteArray pair = pairBytes();
        const QByteArray key = fileBytes(KeyCipher::keyFilePath());
        const QByteArray offsets = fileBytes(KeyCipher::offsetsFilePath());

        PasswordChange change;
        {
            // Room for a pair line and the old files, not for a long password's key text.
            FileSizeLimit full(40);
            // The new key text needs more than the 40 bytes allowed, so the change fails, and all
            // three files must compare equal to before.
            change = KeyFiles::setPassword(QStringLiteral("a much longer new password"));
        }
        QCOMPARE(change, PasswordChange::KeysNotWritten);
        QCOMPARE(pairBytes(), pair);
        QCOMPARE(fileBytes(KeyCipher::keyFilePath()), key);
        QCOMPARE(fileBytes(KeyCipher::offsetsFilePath()), offsets);
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("old")), LoginCheck::Ok);

        {
            // With 2 bytes not even a pair line fits; the change fails again and leaves no journal
            // behind.
            FileSizeLimit full(2);
            change = KeyFiles::setPassword(QStringLiteral("new"));
        }
        QCOMPARE(change, PasswordChange::KeysNotWritten);
        QCOMPARE(pairBytes(), pair);
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("old")), LoginCheck::Ok);
        QVERIFY(!QFile::exists(KeyFiles::pendingChangePath()));
    }

    // The offsets file cannot be written (a folder in its place): the pair and key file
    // already replaced are put back, so the files are as before and the outcome says so.
    void failedChangePutsBackWhatItReplaced() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        // A folder at the offsets path makes the last of the three writes fail.
        QVERIFY(QDir().mkpath(KeyCipher::offsetsFilePath()));
        QCOMPARE(KeyFiles::setPassword(QStringLiteral("pw")), PasswordChange::KeysNotWritten);
        QCOMPARE(pairBytes(), QByteArray("1UGA1\r\n"));
        // There was no key file before this first change, so putting things back removes the new
        // one.
        QVERIFY(!QFile::exists(KeyCipher::keyFilePath()));
        QVERIFY(!QFile::exists(KeyFiles::pendingChangePath()));
        // With no key file the password cannot be checked at all, so the answer is Unreadable.
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("pw")), LoginCheck::Unreadable);
    }

    // What a killed change leaves is settled by the next login: finished when the drive
    // already holds the new pair, undone while it holds the old one, left alone on a drive
    // that belongs to neither.
    void interruptedChangeIsSettled_data() {
        QTest::addColumn<QString>("drivePair"); // "old", "new" or another pair line
        QTest::addColumn<int>("keyFiles");      // how many of key and offsets hold the new set
        QTest::addColumn<int>("settled");
        QTest::addColumn<QString>("opens");
        // The outcomes travel through the data table as ints.
        const int finished = int(KeyFiles::PendingChange::Finished);
        const int undone = int(KeyFiles::PendingChange::Undone);
        const int left = int(KeyFiles::PendingChange::Left);
        QTest::newRow("journal written, nothing replaced") << "old" << 0 << undone << "old";
        QTest::newRow("pair replaced") << "new" << 0 << finished << "new";
        QTest::newRow("pair and key replaced") << "new" << 1 << finished << "new";
        QTest::newRow("all replaced, journal still there") << "new" << 2 << finished << "new";
        QTest::newRow("another drive") << "9UGA9" << 0 << left << "";
    }
    void interruptedChangeIsSettled() {
        QFETCH(QString, drivePair);
        QFETCH(int, keyFiles);
        QFETCH(int, settled);
        QFETCH(QString, opens);
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        QCOMPARE(KeyFiles::setPassword(QStringLiteral("old")), PasswordChange::Done);
        const QStringList files{KeyCipher::pairFilePath(), KeyCipher::keyFilePath(),
                                KeyCipher::offsetsFilePath()};
        QList<QByteArray> oldSet, newSet;
        for (const QString& file : files)
            oldSet << fileBytes(file);
        QCOMPARE(KeyFiles::setPassword(QStringLiteral("new")), PasswordChange::Done);
        for (const QString& file : files)
            newSet << fileBytes(file);

        // The drive's pair line comes from the old set, the new set or a foreign pair given by the
        // row.
        const QByteArray pairLine = drivePair == "old"   ? oldSet[0]
                                    : drivePair == "new" ? newSet[0]
                                                         : drivePair.toLatin1() + "\r\n";
        writeFileBytes(files[0], pairLine);
        // The key file is taken before the offsets file, so keyFiles = 1 means only the key file
        // holds the new content.
        for (int i = 1; i < 3; ++i)
            writeFileBytes(files[i], i <= keyFiles ? newSet[i] : oldSet[i]);
        // Drops the trailing CRLF from a file's single line.
        const auto line = [](const QByteArray& bytes) {
            return QString::fromLatin1(bytes.chopped(2));
        };
        // The journal holds the new pair, key and offsets lines and then the old pair line, each
        // ending in CRLF.
        writeFileBytes(
            KeyFiles::pendingChangePath(),
            (QStringList{line(newSet[0]), line(newSet[1]), line(newSet[2]), line(oldSet[0])}.join(
                 "\r\n") +
             "\r\n")
                .toLatin1());

        QCOMPARE(int(KeyFiles::finishInterruptedChange()), settled);
        // The journal is removed once the change is settled, and kept only when the change is
        // Left.
        QCOMPARE(QFile::exists(KeyFiles::pendingChangePath()),
                 settled == int(KeyFiles::PendingChange::Left));
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("old")) == LoginCheck::Ok, opens == "old");
        QCOMPARE(KeyFiles::checkLogin(QStringLiteral("new")) == LoginCheck::Ok, opens == "new");
        QCOMPARE(fileBytes(files[0]), pairLine); // the drive's pair is never rewritten
    }

    void stopFlagWithoutUsablePair() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("garbage\r\n");
        const KeyFiles::StopFlags flag = KeyFiles::writeStopFlags();
        // An unusable pair writes neither flag and leaves the line empty.
        QVERIFY(flag.noneWritten());
        QCOMPARE(flag.line, QString());
        QVERIFY(!QFile::exists(KeyCipher::stopFlagPath()));
        QVERIFY(!QFile::exists(KeyFiles::appStopFlagPath()));
    }
};

QTEST_GUILESS_MAIN(TestKeyFiles)
#include "test_keyfiles.moc"
