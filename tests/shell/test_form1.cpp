/*
 * Tests the main window Form1 as the program builds it from its app folder. One HTTP server
 * started in initTestCase serves an empty folder as the web host, so page requests are recorded
 * but find no file. Each test gets a fresh app folder holding only love.gif and starts with no
 * advertised address. Windows open through Forms::show, and cleanup unloads them and clears every
 * opener and the repair runner before the folder goes. The tests cover what loading builds, the
 * status line that Timer1 reads from Times.ini, the banner that Timer2 waits for in imgs\ad.gif,
 * and commands that hand off to hooks set by the test.
 */
#include "platform/AnsiText.h"
#include "platform/Config.h"
#include "platform/FileAttributes.h"
#include "shell/ui/Form1.h"
#include "shell/ui/Forms.h"
#include "shell/ui/FrmWelcome.h"
#include "support/HttpServerProcess.h"
#include "support/HubAppFolder.h"
#include "support/Recorders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both sides of a picture comparison go through RGB32, so QCOMPARE compares pixels and not image
// formats, such as an indexed GIF against a converted pixmap.
QImage pictureOf(const QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage fileImage(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Stands in for a window the main window leads to.
class OtherWindow : public Form {
public:
    // Any loaded Form other than Form1 will do here, because the tests only check whether it is
    // loaded.
    OtherWindow() { resize(200, 100); }
};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

    QTemporaryDir webRoot_;
    // Started once for all tests, so its recorded paths build up across tests and are only checked
    // with contains.
    std::unique_ptr<HttpServerProcess> web_;
    // Recreated in init and dropped in cleanup, so no test sees another test's files.
    std::unique_ptr<HubAppFolder> app_;

    // Going through Forms lets Forms::get and Forms::isLoaded find the same window later.
    Form1& loadMainWindow() { return Forms::show<Form1>(); }

private slots:
    void initTestCase() {
        web_ = std::make_unique<HttpServerProcess>();
        QVERIFY2(web_->start(webRoot_.path()), qPrintable(web_->errorString()));
        platform::Config config;
        config.webHost = web_->host();
        // The web root is empty, so this timeout bounds any wait on page requests that cannot
        // succeed.
        config.networkTimeoutMs = 2000;
        platform::setConfig(config);
    }

    void init() {
        app_ = std::make_unique<HubAppFolder>();
        app_->makeCurrent();
        // love.gif is the fallback banner that every test has, while ad.gif is installed only
        // where a test needs it.
        QVERIFY(app_->installPicture(QStringLiteral("love.gif")));
        // An empty address means a banner click opens nothing unless a test sets one.
        FrmWelcome::setADURL(QString());
    }

    void cleanup() {
        Forms::unloadAll();
        Forms::flushUnloaded();
        // Every hook is reset because the ones set below capture test locals by reference and
        // would outlive that test's frame.
        for (Form1Target target : {Form1Target::Protection, Form1Target::Keywords,
                                   Form1Target::Update, Form1Target::PasswordSetting,
                                   Form1Target::History, Form1Target::Notice, Form1Target::About})
            Form1::setOpener(target, nullptr);
        Form1::setRepairRunner(nullptr);
        app_.reset();
    }

    void loadBuildsTheWindowAndRequestsThePage() {
        QVERIFY(app_->installPicture(QStringLiteral("ad.gif")));
        QVERIFY(app_->installSkin());
        // Written in the ANSI encoding with CRLF line ends, and only the last line reaches
        // SkinLabel4.
        QVERIFY(app_->writeFile(
            QStringLiteral("\\Times.ini"),
            platform::toAnsi(QStringLiteral("第一行\r\n第二行\r\n最新消息：词库已更新\r\n"))));
        Form1& form = loadMainWindow();

        QCOMPARE(form.windowTitle(), QStringLiteral("Orvalin"));
        QVERIFY(form.Skin1.isLoaded());
        QCOMPARE(form.clientArea->size(), QSize(484, 269));
        QCOMPARE(form.SkinLabel4->text(), QStringLiteral("最新消息：词库已更新"));
        QCOMPARE(form.SkinLabel1->text(), QStringLiteral("不良信息防护"));
        QCOMPARE(form.SkinLabel2->text(), QStringLiteral("词库管理"));
        QCOMPARE(form.SkinLabel3->text(), QStringLiteral("Ardel升级"));
        QCOMPARE(form.mxbutton1->size(), QSize(134, 145));
        // With ad.gif present at load the banner shows it at once, which is why Timer2 is idle
        // below.
        QCOMPARE(pictureOf(form.Picture2), fileImage(app_->filePath("\\imgs\\ad.gif")));
        QCOMPARE(form.Timer1->interval(), 10000);
        QVERIFY(form.Timer1->isActive());
        QVERIFY(!form.Timer2->isActive());

        // Menu items by position, separators counted; the first three of the help menu and
        // the first two of the settings menu carry pictures.
        const QList<QAction*> settings = form.cmdSystemSettings->actions();
        const QList<QAction*> help = form.cmdHelp->actions();
        QCOMPARE(form.cmdSystemSettings->title(), QStringLiteral("系统设置"));
        QCOMPARE(form.cmdHelp->title(), QStringLiteral("帮助"));
        QCOMPARE(settings.size(), 6);
        QCOMPARE(help.size(), 5);
        // The counts include separators: settings has 4 items plus separators at 2 and 4 (6 in
        // total), and help has 4 plus one at 3 (5 in total).
        QVERIFY(settings[2]->isSeparator() && settings[4]->isSeparator() && help[3]->isSeparator());
        // "&&" is the escaped ampersand in action text, so the menu shows a single "&".
        QCOMPARE(form.candc->text(), QStringLiteral("建议&&投诉"));
        for (QAction* withPicture : {help[0], help[1], help[2], settings[0], settings[1]})
            QVERIFY2(!withPicture->icon().isNull(), qPrintable(withPicture->text()));
        QVERIFY(form.cmdViewHistory->icon().isNull() && form.cmdAbout->icon().isNull());
        // The notice item's icon is Image1's picture drawn at 16×16, and both sides are compared
        // in ARGB32.
        QCOMPARE(
            form.cmdNotice->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
            form.Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32));

        // The page request is asynchronous, so the check retries until the server has recorded it.
        QTRY_VERIFY(web_->requestedPaths().contains(QStringLiteral("/tessal/view.htm")));

        const QString renders =
            qEnvironmentVariable("ORVALIN_BINARY_DIR") + QStringLiteral("/renders");
        QDir().mkpath(renders);
        // The grab is only saved for viewing and is not compared.
        form.grab().save(renders + QStringLiteral("/form1.png"));
    }

    // In these rows CR, alone or before LF, ends a line and a lone LF does not. "one\rtwo\r" gives
    // "two", "one\r\na\nb\r\n" gives "a\nb", and an empty or missing file gives empty text.
    void statusLineIsTheLastLine_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three lines") << true << QByteArray("one\r\ntwo\r\nthree\r\n") << "three";
        QTest::newRow("no final line end") << true << QByteArray("one\r\ntwo") << "two";
        QTest::newRow("lone CR ends a line") << true << QByteArray("one\rtwo\r") << "two";
        QTest::newRow("lone LF stays inside") << true << QByteArray("one\r\na\nb\r\n") << "a\nb";
        QTest::newRow("GBK text") << true << platform::toAnsi(QStringLiteral("旧\r\n绿色上网\r\n"))
                                  << QStringLiteral("绿色上网");
        QTest::newRow("empty file") << true << QByteArray() << "";
        QTest::newRow("missing file") << false << QByteArray() << "";
    }
    void statusLineIsTheLastLine() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        // In the missing row nothing is written, because the fresh app folder has no Times.ini.
        if (present)
            QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), content));
        QCOMPARE(loadMainWindow().SkinLabel4->text(), shown);
    }

    void statusLineFollowsTheFile() {
        Form1& form = loadMainWindow();
        QCOMPARE(form.SkinLabel4->text(), QString()); // no file yet
        QVERIFY(form.Timer1->isActive());
        // Timer1 keeps polling the file, and the 20 ms interval lets each change show within
        // QTRY's wait, including removal, which empties the label.
        form.Timer1->setInterval(20);
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "one\r\ntwo\r\nthree\r\n"));
        QTRY_COMPARE(form.SkinLabel4->text(), QStringLiteral("three"));
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "one\r\ntwo\r\nthree\r\nfour\r\n"));
        QTRY_COMPARE(form.SkinLabel4->text(), QStringLiteral("four"));
        QVERIFY(app_->remove(QStringLiteral("\\Times.ini")));
        QTRY_COMPARE(form.SkinLabel4->text(), QString());
    }

    void bannerWaitsForTheAdvertisement() {
        Form1& form = loadMainWindow();
        QCOMPARE(pictureOf(form.Picture2), fileImage(app_->filePath("\\imgs\\love.gif")));
        // While ad.gif is absent the fallback is shown and Timer2 checks again every 5000 ms.
        QCOMPARE(form.Timer2->interval(), 5000);
        QVERIFY(form.Timer2->isActive());

        form.Timer2->setInterval(20);
        QVERIFY(app_->installPicture(QStringLiteral("ad.gif")));
        QTRY_COMPARE(pictureOf(form.Picture2), fileImage(app_->filePath("\\imgs\\ad.gif")));
        // The timer goes on: a replaced advertisement is picked up at the next tick.
        QVERIFY(form.Timer2->isActive());
        QVERIFY(QFile::remove(app_->filePath("\\imgs\\ad.gif")));
        QVERIFY(QFile::copy(hubArtworkDir() + "/imgs/state_safe.jpg",
                            app_->filePath("\\imgs\\ad.gif")));
        // Only the size is compared, which is enough to tell that the picture now under the ad.gif
        // name is the one being shown.
        QTRY_COMPARE(pictureOf(form.Picture2).size(), QSize(347, 80));
    }

    void hiddenAdvertisementCountsAsMissing() {
        QVERIFY(app_->installPicture(QStringLiteral("ad.gif")));
        platform::DosAttributes hidden;
        hidden.hidden = true;
        // The hidden flag cannot be set on every file system, so the test is skipped where it
        // fails.
        if (!platform::setDosAttributes(app_->filePath("\\imgs\\ad.gif"), hidden))
            QSKIP("this file system cannot carry the hidden flag");
        Form1& form = loadMainWindow();
        // A hidden ad.gif is handled like an absent one: the fallback is shown and Timer2 keeps
        // waiting.
        QCOMPARE(pictureOf(form.Picture2), fileImage(app_->filePath("\\imgs\\love.gif")));
        QVERIFY(form.Timer2->isActive());
    }

    void damagedPicturesAndSkinDoNotStopTheLoad() {
        // An undecodable GIF and a malformed stylesheet skin must not stop the load, and the
        // status line is still read.
        QVERIFY(app_->writeFile(QStringLiteral("\\imgs\\ad.gif"), "GIF89a broken"));
        QVERIFY(app_->writeFile(QStringLiteral("\\Main.skn"), "QWidget { background: url(("));
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "fine\r\n"));
        Form1& form = loadMainWindow();
        QVERIFY(Forms::isLoaded<Form1>());
        QCOMPARE(form.SkinLabel4->text(), QStringLiteral("fine"));
        QVERIFY(form.Timer1->isActive());
        // Timer2 goes by the file existing, not by whether the picture could be decoded.
        QVERIFY(!form.Timer2->isActive()); // the file exists, even if it cannot be shown
    }

    void bannerOpensTheAdvertisedAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("address") << "http://www.orvalin.cn/ad?id=7"
                                 << QStringList{"http://www.orvalin.cn/ad?id=7"};
        // Shell syntax in fetched text stays inert: it is handed over as one argument.
        QTest::newRow("shell syntax")
            << "http://x/ & rm -rf ~ ; \"a\"" << QStringList{"http://x/ & rm -rf ~ ; \"a\""};
        // An empty address opens nothing at all, rather than opening an empty URL.
        QTest::newRow("no address") << "" << QStringList{};
    }
    void bannerOpensTheAdvertisedAddress() {
        QFETCH(QString, address);
        QFETCH(QStringList, opened);
        // Opened URLs are recorded here instead of being launched.
        UrlRecorder urls;
        FrmWelcome::setADURL(address);
        Form1& form = loadMainWindow();
        QTest::mouseClick(form.Picture2, Qt::LeftButton);
        QCOMPARE(urls.opened, opened);
    }

    void complaintOpensTheWebHostPage() {
        UrlRecorder urls;
        Form1& form = loadMainWindow();
        form.candc->trigger();
        // The address is built from the configured web host, and the main window stays loaded
        // afterwards.
        QCOMPARE(urls.opened, QStringList{"http://" + web_->host() + "/tousu"});
        QVERIFY(Forms::isLoaded<Form1>());
    }

    void uninstallStartsTheHelperAndAlwaysReports_data() {
        QTest::addColumn<bool>("helperPresent");
        QTest::newRow("helper present") << true;
        QTest::newRow("helper missing") << false;
    }
    void uninstallStartsTheHelperAndAlwaysReports() {
        QFETCH(bool, helperPresent);
        if (helperPresent) {
            QVERIFY(app_->writeFile(QStringLiteral("\\uguide.exe"),
                                    "#!/bin/sh\necho ran > \"$(dirname \"$0\")/uguide.ran\"\n"));
            QFile::setPermissions(app_->filePath("\\uguide.exe"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        MessageBoxRecorder boxes;
        Form1& form = loadMainWindow();
        form.cmdU->trigger();
        // The same single message box appears whether or not the helper exists.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("卸载操作完成，部分操作将在您重启后完成！"));
        QCOMPARE(boxes.shown[0].title, QStringLiteral("Orvalin"));
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::None);
        QCOMPARE(boxes.shown[0].buttons, platform::MsgButtons::Ok);
        QVERIFY(Forms::isLoaded<Form1>());
        if (helperPresent)
            QTRY_VERIFY(app_->exists(QStringLiteral("\\uguide.ran")));
    }

    void commandsOpenTheirWindowInsteadOfTheMainWindow_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("target");
        QTest::newRow("mxbutton1") << "mxbutton1" << int(Form1Target::Protection);
        QTest::newRow("mxbutton2") << "mxbutton2" << int(Form1Target::Keywords);
        QTest::newRow("mxbutton3") << "mxbutton3" << int(Form1Target::Update);
        QTest::newRow("cmdPWSetting") << "cmdPWSetting" << int(Form1Target::PasswordSetting);
        QTest::newRow("cmdViewHistory") << "cmdViewHistory" << int(Form1Target::History);
        QTest::newRow("cmdNotice") << "cmdNotice" << int(Form1Target::Notice);
        QTest::newRow("cmdUpdate") << "cmdUpdate" << int(Form1Target::Update);
        QTest::newRow("cmdAbout") << "cmdAbout" << int(Form1Target::About);
    }
    void commandsOpenTheirWindowInsteadOfTheMainWindow() {
        QFETCH(QString, control);
        QFETCH(int, target);
        // A control is found by object name among the buttons; otherwise the name is mapped to an
        // action, with cmdAbout as the fallback for any other name.
        auto activate = [&](Form1& form) {
            if (auto* button = form.findChild<QAbstractButton*>(control))
                button->click();
            else if (QAction* action = control == "cmdPWSetting"     ? form.cmdPWSetting
                                       : control == "cmdViewHistory" ? form.cmdViewHistory
                                       : control == "cmdNotice"      ? form.cmdNotice
                                       : control == "cmdUpdate"      ? form.cmdUpdate
                                                                     : form.cmdAbout)
                action->trigger();
        };

        // A window this build cannot open leaves the main window as it is.
        activate(loadMainWindow());
        QVERIFY(Forms::isLoaded<Form1>());

        QList<int> opened;
        // Once an opener is set, the command calls it and shows OtherWindow, and Form1 is then
        // unloaded in its place.
        Form1::setOpener(Form1Target(target), [&] {
            opened << target;
            Forms::show<OtherWindow>();
        });
        activate(Forms::get<Form1>());
        QCOMPARE(opened, QList<int>{target});
        QVERIFY(Forms::isLoaded<OtherWindow>());
        QVERIFY(!Forms::isLoaded<Form1>());
    }

    void repairRunsWhileTheMainWindowStays() {
        int runs = 0;
        // The runner reaches the window through Forms::get, so the title change shows it ran with
        // Form1 still loaded.
        Form1::setRepairRunner([&] {
            ++runs;
            Forms::get<Form1>().setWindowTitle(QStringLiteral("Orvalin - 正在修复"));
        });
        Form1& form = loadMainWindow();
        form.cmdRepair->trigger();
        QCOMPARE(runs, 1);
        QVERIFY(Forms::isLoaded<Form1>());
        QCOMPARE(form.windowTitle(), QStringLiteral("Orvalin - 正在修复"));
    }
};

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
