/*
 * Drives the login and password windows in process through WindowRegistry. A KeyStoreFixture sets
 * up the drives and key folders for each test, and a MessageBoxRecorder keeps every message box
 * shown. install binds a password the way the installation does, and attempt types a password and
 * clicks the login button. Each test plays a user's sequence and then checks the recorded box
 * texts and icons and which windows are loaded. Because the Main destination is routed to showing
 * MainWindow, a successful login appears as MainWindow being loaded.
 */
#include "KeyStoreFixture.h"
#include "access/KeyCipher.h"
#include "access/KeyFiles.h"
#include "access/ui/LoginWindow.h"
#include "access/ui/PasswordWindow.h"
#include "platform/AppDir.h"
#include "shell/Navigator.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/WindowRegistry.h"
#include "support/Recorders.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The four error boxes expected from login and password setting, compared whole, including their
// CRLF line breaks and error codes.
const QString qlm1 =
    QStringLiteral("错误\r\n描述：未检测到可读入的USB设备，请确认后重试。\r\n错误代码：QLM0*0001");
const QString qlm2 =
    QStringLiteral("错误\r\n描述：非先前确定的USB移动存储设备\r\n错误代码：QLM0*0002");
const QString qlm3 =
    QStringLiteral("错误\r\n描述：输入错误次数达到3次，现将退出程序！\r\n错误代码：QLM0*0003");
const QString qlm4 = QStringLiteral("错误\r\n描述：密码输入错误！\r\n错误代码：QLM0*0004");

// Binds a password the way the installation does: a pair on the key drive, then the key files.
bool install(const QString& password) {
    // Stops at the first failing step. Only a Done result from setPassword counts as installed.
    return KeyCipher::findKeyDrive() && KeyCipher::makeKeyPair() &&
           KeyFiles::setPassword(password) == KeyFiles::PasswordChange::Done;
}

void attempt(const QString& password) {
    auto& login = WindowRegistry::get<LoginWindow>();
    // Types into the registry's login window and clicks its button as a user would. A click on a
    // disabled button triggers nothing.
    login.passwordEdit->setText(password);
    QTest::mouseClick(login.loginButton, Qt::LeftButton);
}

} // namespace

class TestLoginWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Routing Main to MainWindow lets a successful login be observed without any other
        // navigation set up.
        Navigator::setAction(Destination::Main, [] { WindowRegistry::show<MainWindow>(); });
    }

    void cleanup() {
        // Unloading and flushing every window after each test keeps one test's windows,
        // failed-attempt count and disabled button out of the next test.
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
    }

    void loginWindowAsDesigned() {
        KeyStoreFixture fixture;
        auto& login = WindowRegistry::show<LoginWindow>();
        QCOMPARE(login.windowTitle(), QStringLiteral("登录Orvalin"));
        // The title, the fixed size, the button caption and the masked echo are checked exactly.
        QCOMPARE(login.size(), QSize(312, 96));
        QCOMPARE(login.loginButton->text(), QStringLiteral("登 录"));
        QCOMPARE(login.passwordEdit->echoMode(), QLineEdit::Password);
    }

    void rightPasswordOpensMainWindow() {
        KeyStoreFixture fixture;
        fixture.plugDrives({{"E", "removable"}});
        QVERIFY(install(QStringLiteral("家长2026")));
        MessageBoxRecorder boxes;
        attempt(QStringLiteral("wrong"));
        attempt(QStringLiteral("家长2026")); // right on the second try
        // Only the wrong try shows a box. The right one closes the login window, opens the main
        // window and leaves KeyCipher::keyText empty.
        QCOMPARE(boxes.texts(), QStringList{qlm4});
        QVERIFY(!WindowRegistry::isLoaded<LoginWindow>());
        QVERIFY(WindowRegistry::isLoaded<MainWindow>());
        QVERIFY(KeyCipher::keyText.isEmpty());
    }

    void emptyBoxNeedsNoDrive() {
        KeyStoreFixture fixture; // no drive at all: an empty box must not even scan
        MessageBoxRecorder boxes;
        attempt(QString());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("密码不能空！"));
        QCOMPARE(boxes.shown[0].title, QStringLiteral("错误"));
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Critical);
        QVERIFY(WindowRegistry::get<LoginWindow>().loginButton->isEnabled());
    }

    void missingDriveDisablesButtonForGood() {
        KeyStoreFixture fixture;
        MessageBoxRecorder boxes;
        attempt(QStringLiteral("x"));
        QCOMPARE(boxes.texts(), QStringList{qlm1});
        // A missing drive uses the exclamation icon, unlike the critical icon of the other errors,
        // and it disables the button.
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Exclamation);
        auto& login = WindowRegistry::get<LoginWindow>();
        QVERIFY(!login.loginButton->isEnabled());
        fixture.plugDrives(
            {{"E", "removable"}}); // plugged in too late: a disabled button starts nothing
        QTest::mouseClick(login.loginButton, Qt::LeftButton);
        // Still only one box: the click after plugging in the drive did nothing.
        QCOMPARE(boxes.shown.size(), 1);
    }

    void pairOnLowerLetterIsNotTheBoundDrive() {
        KeyStoreFixture fixture;
        fixture.plugDrives({{"E", "removable"}});
        QVERIFY(install(QStringLiteral("pw")));
        fixture.plugDrives(
            {{"E", "removable"}, {"G", "removable"}}); // G wins the scan and has no pair file
        MessageBoxRecorder boxes;
        attempt(QStringLiteral("pw"));
        // A drive without the pair file is reported with QLM0*0002 and does not count as a failed
        // attempt.
        QCOMPARE(boxes.texts(), QStringList{qlm2});
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Critical);
        QCOMPARE(WindowRegistry::get<LoginWindow>().failedAttempts(), 0);
    }

    void thirdWrongPasswordEndsProgram() {
        KeyStoreFixture fixture;
        fixture.plugDrives({{"E", "removable"}});
        QVERIFY(install(QStringLiteral("pw")));
        MessageBoxRecorder boxes;
        // p1 is the first failure. The driveless try shows QLM0*0001, disables the button and is
        // not counted. p2 is the second failure, and the window stays. p3, the third, shows its
        // QLM0*0004 box followed by QLM0*0003 and unloads every window.
        attempt(QStringLiteral("p1"));
        fixture.plugDrives({});
        attempt(QStringLiteral("pw")); // QLM0*0001 does not count
        fixture.plugDrives({{"E", "removable"}});
        WindowRegistry::get<LoginWindow>().loginButton->setEnabled(
            true); // as a new window would have it
        attempt(QStringLiteral("p2"));
        QVERIFY(WindowRegistry::isLoaded<LoginWindow>());
        attempt(QStringLiteral("p3"));
        QCOMPARE(boxes.texts(), (QStringList{qlm4, qlm1, qlm4, qlm4, qlm3}));
        QCOMPARE(WindowRegistry::loadedCount(), 0);
    }

    void damagedKeyFilesNeverLetIn_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("offsets not numeric") << "rndform.mv" << QByteArray("abcUUAxyzUUA\r\n");
        QTest::newRow("offsets empty") << "rndform.mv" << QByteArray();
        QTest::newRow("key file empty") << "userkey.mv" << QByteArray();
        QTest::newRow("key file missing") << "userkey.mv" << QByteArray("<delete>");
    }
    void damagedKeyFilesNeverLetIn() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        KeyStoreFixture fixture;
        fixture.plugDrives({{"E", "removable"}});
        QVERIFY(install(QStringLiteral("pw")));
        // The chosen key file is overwritten or removed after a good install, so any refusal
        // afterwards comes from that file alone.
        const QString path = platform::appDir() + QStringLiteral("/mavo/encrypt/") + file;
        if (content == "<delete>") {
            QVERIFY(QFile::remove(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        MessageBoxRecorder boxes;
        // The right password is tried first. The empty entry is typed as abc so the empty-box
        // message never answers in its place.
        for (const QString& typed : {QStringLiteral("pw"), QStringLiteral("x"), QString()})
            attempt(typed.isEmpty() ? QStringLiteral("abc") : typed);
        QVERIFY(!WindowRegistry::isLoaded<MainWindow>());
        // Only the first three boxes are compared, since the third failure is followed by the exit
        // box.
        QCOMPARE(boxes.texts().mid(0, 3), (QStringList{qlm4, qlm4, qlm4}));
    }

    void passwordChangeTakesEffect() {
        KeyStoreFixture fixture;
        fixture.plugDrives({{"E", "removable"}});
        QVERIFY(install(QStringLiteral("old")));
        MessageBoxRecorder boxes;
        auto& window = WindowRegistry::show<PasswordWindow>();
        QCOMPARE(window.windowTitle(), QStringLiteral("Orvalin密码设置"));
        QCOMPARE(window.size(), QSize(312, 116));

        window.newPasswordEdit->setText(QStringLiteral("新密码"));
        window.repeatEdit->setText(QStringLiteral("新密码x"));
        QTest::mouseClick(window.setButton, Qt::LeftButton);
        QVERIFY(boxes.shown.isEmpty()); // different texts: nothing at all

        window.repeatEdit->setText(QStringLiteral("新密码"));
        QTest::mouseClick(window.setButton, Qt::LeftButton);
        // Matching texts show exactly one success box, with the information icon.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("密码修改成功，现在新密码已经生效！"));
        QCOMPARE(boxes.shown[0].title, QStringLiteral("操作成功！"));
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Information);
        QVERIFY(window.isVisible()); // the window stays, boxes keep their texts
        QCOMPARE(window.newPasswordEdit->text(), QStringLiteral("新密码"));

        // With the password window gone, the old password no longer opens and the new one does.
        WindowRegistry::unload<PasswordWindow>();
        attempt(QStringLiteral("old"));
        QVERIFY(!WindowRegistry::isLoaded<MainWindow>());
        attempt(QStringLiteral("新密码"));
        QVERIFY(WindowRegistry::isLoaded<MainWindow>());
    }

    void passwordWindowRefusals() {
        KeyStoreFixture fixture;
        MessageBoxRecorder boxes;
        auto& window = WindowRegistry::show<PasswordWindow>();
        window.newPasswordEdit->setText(QStringLiteral("a"));
        window.repeatEdit->setText(QStringLiteral("a"));
        // Three refusals in a row: no drive gives QLM0*0001, a drive without a pair file gives
        // QLM0*0002, and empty boxes give a third box about the empty new password. Nothing is
        // written to the drive or to the application folder.
        QTest::mouseClick(window.setButton, Qt::LeftButton); // no drive
        fixture.plugDrives({{"E", "removable"}});
        const QString drive = fixture.driveRoot("E");
        QTest::mouseClick(window.setButton, Qt::LeftButton); // drive without pair file
        window.newPasswordEdit->clear();
        window.repeatEdit->clear();
        QTest::mouseClick(window.setButton, Qt::LeftButton); // empty password refused
        QCOMPARE(boxes.texts().mid(0, 2), (QStringList{qlm1, qlm2}));
        QCOMPARE(boxes.shown.size(), 3);
        QVERIFY(boxes.shown[2].text.contains(QStringLiteral("新密码不能为空")));
        QVERIFY(!QFile::exists(drive + QStringLiteral("/mavo/encrypt/chat.mv")));
        QVERIFY(!QFile::exists(platform::appDir() + QStringLiteral("/mavo/encrypt/userkey.mv")));
    }

    void failedWriteIsNoSuccess() {
        KeyStoreFixture fixture;
        fixture.plugDrives({{"E", "removable"}});
        QVERIFY(install(QStringLiteral("old")));
        // A folder where the key file belongs: the write fails even for root.
        const QString keyFile = platform::appDir() + QStringLiteral("/mavo/encrypt/userkey.mv");
        QVERIFY(QFile::remove(keyFile));
        QVERIFY(QDir().mkpath(keyFile + QStringLiteral("/blocked")));
        MessageBoxRecorder boxes;
        auto& window = WindowRegistry::show<PasswordWindow>();
        window.newPasswordEdit->setText(QStringLiteral("new"));
        window.repeatEdit->setText(QStringLiteral("new"));
        QTest::mouseClick(window.setButton, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Critical);
        // Exactly one critical box, without the success text: the failed write is not reported as
        // a success.
        QVERIFY(!boxes.shown[0].text.contains(QStringLiteral("成功")));
    }
};

QTEST_MAIN(TestLoginWindows)
#include "test_loginwindows.moc"
