/*
 * Drives `MainWindow` through `WindowRegistry` against a fresh app folder per test and one local
 * HTTP server per run, whose host goes into the platform config. Each test builds its files first
 * and then loads the window, so the load reads them. The window's `statusTimer` and `bannerTimer`
 * poll the folder; tests shorten their intervals and wait with `QTRY_*`. `UrlRecorder` and
 * `MessageBoxRecorder` capture URL opens and message boxes. `Navigator` actions stand in for the
 * windows that commands lead to.
 */
#include "platform/AnsiText.h"
#include "platform/Config.h"
#include "platform/FileAttributes.h"
#include "shell/Navigator.h"
#include "shell/StartupLink.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/StartupWindow.h"
#include "shell/ui/WindowRegistry.h"
#include "support/HttpServerProcess.h"
#include "support/HubAppFolder.h"
#include "support/PlantedFifo.h"
#include "support/Recorders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both sides are converted to RGB32 so `QCOMPARE` compares pixels, not pixel formats.
QImage pictureOf(const QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage fileImage(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Stands in for a window the main window leads to.
class OtherWindow : public AppWindow {
public:
    OtherWindow() { resize(200, 100); }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir webRoot_;
    std::unique_ptr<HttpServerProcess> web_;
    std::unique_ptr<HubAppFolder> app_;

    // `show` loads the single instance if it is not loaded yet and makes it visible.
    MainWindow& loadMainWindow() { return WindowRegistry::show<MainWindow>(); }

private slots:
    void initTestCase() {
        // Runs once for the whole test case; the server serves an empty temporary folder and
        // records the paths requested from it.
        web_ = std::make_unique<HttpServerProcess>();
        QVERIFY2(web_->start(webRoot_.path()), qPrintable(web_->errorString()));
        platform::Config config;
        config.webHost = web_->host();
        config.networkTimeoutMs = 2000;
        // The config is set before any window loads, so every load sees this host and the 2000 ms
        // timeout.
        platform::setConfig(config);
    }

    void init() {
        app_ = std::make_unique<HubAppFolder>();
        app_->makeCurrent();
        // `love.gif` is always present because the banner shows it whenever `ad.gif` is absent.
        QVERIFY(app_->installPicture(QStringLiteral("love.gif")));
        // An empty banner address means a banner click opens nothing unless a test sets one.
        setBannerAddress(QString());
    }

    void cleanup() {
        // Windows are unloaded and deleted before `Navigator` actions are cleared and the folder
        // they read is removed.
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
        Navigator::clear();
        app_.reset();
    }

    void loadBuildsTheWindowAndRequestsThePage() {
        QVERIFY(app_->installPicture(QStringLiteral("ad.gif")));
        QVERIFY(app_->installSkin());
        QVERIFY(app_->writeFile(
            QStringLiteral("\\Times.ini"),
            platform::toAnsi(QStringLiteral("第一行\r\n第二行\r\n最新消息：词库已更新\r\n"))));
        MainWindow& form = loadMainWindow();

        QCOMPARE(form.windowTitle(), QStringLiteral("Orvalin"));
        QVERIFY(form.skin.isLoaded());
        QCOMPARE(form.clientArea->size(), QSize(484, 269));
        QCOMPARE(form.statusLabel->text(), QStringLiteral("最新消息：词库已更新"));
        QCOMPARE(form.protectionCaption->text(), QStringLiteral("不良信息防护"));
        QCOMPARE(form.keywordsCaption->text(), QStringLiteral("词库管理"));
        QCOMPARE(form.updateCaption->text(), QStringLiteral("Ardel升级"));
        // The screenshot is only saved to the temp folder for inspection and is never compared.
        form.grab().save(QDir::temp().filePath(QStringLiteral("main-window.png")));
        // The large buttons take their size and style from their built-in properties.
        QCOMPARE(form.protectionButton->size(), QSize(137, 145));
        QCOMPARE(form.keywordsButton->size(), QSize(134, 145));
        for (mxbutton* big : {form.protectionButton, form.keywordsButton, form.updateButton}) {
            QCOMPARE(big->model().buttonStyle(), mx::ButtonStyle::HoverFlat);
            QVERIFY(!big->model().pictureNormal().isNull());
        }
        // With `ad.gif` present at load, the advertisement shows at once and the banner timer
        // never starts.
        QCOMPARE(pictureOf(form.bannerLabel), fileImage(app_->filePath("\\imgs\\ad.gif")));
        QCOMPARE(form.statusTimer->interval(), 10000);
        QVERIFY(form.statusTimer->isActive());
        QVERIFY(!form.bannerTimer->isActive());

        // Menu items by position, separators counted; the first three of the help menu and
        // the first two of the settings menu carry pictures.
        const QList<QAction*> settings = form.settingsMenu->actions();
        const QList<QAction*> help = form.helpMenu->actions();
        QCOMPARE(form.settingsMenu->title(), QStringLiteral("系统设置"));
        QCOMPARE(form.helpMenu->title(), QStringLiteral("帮助"));
        // Counts include separators: settings has them at 2 and 4, help at 3.
        QCOMPARE(settings.size(), 6);
        QCOMPARE(help.size(), 5);
        QVERIFY(settings[2]->isSeparator() && settings[4]->isSeparator() && help[3]->isSeparator());
        // In `QAction` text, `&&` stands for a literal ampersand rather than a shortcut mark.
        QCOMPARE(form.complaintAction->text(), QStringLiteral("建议&&投诉"));
        for (QAction* withPicture : {help[0], help[1], help[2], settings[0], settings[1]})
            QVERIFY2(!withPicture->icon().isNull(), qPrintable(withPicture->text()));
        QVERIFY(form.historyAction->icon().isNull() && form.aboutAction->icon().isNull());
        // Compared at 16×16 in ARGB32 so transparency counts too.
        QCOMPARE(form.noticeAction->icon().pixmap(16, 16).toImage().convertToFormat(
                     QImage::Format_ARGB32),
                 QImage(QStringLiteral(":/artwork/menu_notice.png"))
                     .convertToFormat(QImage::Format_ARGB32));

        // `QTRY` because the page is requested asynchronously after the load.
        QTRY_VERIFY(web_->requestedPaths().contains(QStringLiteral("/tessal/view.htm")));
    }

    void statusLineIsTheLastLine_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shown");
        // CR LF and a lone CR end a line, a lone LF stays inside one, and a final line end does
        // not add an empty last line.
        QTest::newRow("three lines") << true << QByteArray("one\r\ntwo\r\nthree\r\n") << "three";
        QTest::newRow("no final line end") << true << QByteArray("one\r\ntwo") << "two";
        QTest::newRow("lone CR ends a line") << true << QByteArray("one\rtwo\r") << "two";
        QTest::newRow("lone LF stays inside") << true << QByteArray("one\r\na\nb\r\n") << "a\nb";
        QTest::newRow("GBK text") << true << platform::toAnsi(QStringLiteral("旧\r\n绿色上网\r\n"))
                                  << QStringLiteral("绿色上网");
        // An empty file and a missing file both give an empty status line.
        QTest::newRow("empty file") << true << QByteArray() << "";
        QTest::newRow("missing file") << false << QByteArray() << "";
    }
    void statusLineIsTheLastLine() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(QString, shown);
        if (present)
            QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), content));
        // `init` and `cleanup` run around each data row, so every row loads a new window over its
        // own folder.
        QCOMPARE(loadMainWindow().statusLabel->text(), shown);
    }

    void statusLineFollowsTheFile() {
        MainWindow& form = loadMainWindow();
        QCOMPARE(form.statusLabel->text(), QString()); // no file yet
        QVERIFY(form.statusTimer->isActive());
        // Cutting the interval from 10000 ms to 20 ms lets `QTRY_COMPARE`'s default wait see each
        // change.
        form.statusTimer->setInterval(20);
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "one\r\ntwo\r\nthree\r\n"));
        QTRY_COMPARE(form.statusLabel->text(), QStringLiteral("three"));
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "one\r\ntwo\r\nthree\r\nfour\r\n"));
        QTRY_COMPARE(form.statusLabel->text(), QStringLiteral("four"));
        QVERIFY(app_->remove(QStringLiteral("\\Times.ini")));
        // Removing the file blanks the line at the next tick.
        QTRY_COMPARE(form.statusLabel->text(), QString());
    }

    // A status file that grew for years, or a pipe planted in its place, neither blanks the
    // line for good nor stops the window.
    void statusLineSurvivesHostileFiles() {
        const QString path = app_->filePath(QStringLiteral("\\Times.ini"));
        MainWindow* form = nullptr;
        {
            // The pipe sits at the status file's path while the window loads; the load must finish
            // and must leave no reader stuck on it.
            PlantedFifo pipe(path);
            QVERIFY(pipe.created());
            form = &loadMainWindow();
            QCOMPARE(form->statusLabel->text(), QString());
            QVERIFY(!pipe.blockedReader());
            // The pipe is removed inside this scope, so a regular file can take its path
            // afterwards.
            QVERIFY(QFile::remove(path));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // `2 << 30` is 2147483648 bytes of zeros, left sparse, before the real text.
        QVERIFY(file.resize(qint64(2) << 30)); // sparse
        // Seeking to the end puts the text after the zero region, so the last line sits past 2
        // GiB.
        QVERIFY(file.seek(file.size()));
        QVERIFY(file.write(platform::toAnsi(QStringLiteral("\r\n最新消息：已更新\r\n"))) > 0);
        file.close();
        form->statusTimer->setInterval(20);
        QTRY_COMPARE(form->statusLabel->text(), QStringLiteral("最新消息：已更新"));
    }

    void bannerWaitsForTheAdvertisement() {
        // No `ad.gif` at load, so `love.gif` shows and the banner timer polls every 5000 ms.
        MainWindow& form = loadMainWindow();
        QCOMPARE(pictureOf(form.bannerLabel), fileImage(app_->filePath("\\imgs\\love.gif")));
        QCOMPARE(form.bannerTimer->interval(), 5000);
        QVERIFY(form.bannerTimer->isActive());

        form.bannerTimer->setInterval(20);
        QVERIFY(app_->installPicture(QStringLiteral("ad.gif")));
        QTRY_COMPARE(pictureOf(form.bannerLabel), fileImage(app_->filePath("\\imgs\\ad.gif")));
        // The timer goes on: a replaced advertisement is picked up at the next tick.
        QVERIFY(form.bannerTimer->isActive());
        QVERIFY(QFile::remove(app_->filePath("\\imgs\\ad.gif")));
        // A different picture is copied in under the name `ad.gif`.
        QVERIFY(QFile::copy(hubArtworkDir() + "/imgs/state_safe.jpg",
                            app_->filePath("\\imgs\\ad.gif")));
        // The size 347×80 tells the new picture apart from the first advertisement, which shows
        // the timer reloads it.
        QTRY_COMPARE(pictureOf(form.bannerLabel).size(), QSize(347, 80));
    }

    void hiddenAdvertisementCountsAsMissing() {
        QVERIFY(app_->installPicture(QStringLiteral("ad.gif")));
        platform::DosAttributes hidden;
        hidden.hidden = true;
        // A hidden `ad.gif` should be treated like a missing one; the test is skipped where the
        // flag cannot be set.
        if (!platform::setDosAttributes(app_->filePath("\\imgs\\ad.gif"), hidden))
            QSKIP("this file system cannot carry the hidden flag");
        MainWindow& form = loadMainWindow();
        QCOMPARE(pictureOf(form.bannerLabel), fileImage(app_->filePath("\\imgs\\love.gif")));
        QVERIFY(form.bannerTimer->isActive());
    }

    void damagedPicturesAndSkinDoNotStopTheLoad() {
        // Unreadable GIF data, a skin with an unclosed `url(`, and a valid status file.
        QVERIFY(app_->writeFile(QStringLiteral("\\imgs\\ad.gif"), "GIF89a broken"));
        QVERIFY(app_->writeFile(QStringLiteral("\\Main.skn"), "QWidget { background: url(("));
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "fine\r\n"));
        MainWindow& form = loadMainWindow();
        QVERIFY(WindowRegistry::isLoaded<MainWindow>());
        QCOMPARE(form.statusLabel->text(), QStringLiteral("fine"));
        QVERIFY(form.statusTimer->isActive());
        QVERIFY(!form.bannerTimer->isActive()); // the file exists, even if it cannot be shown
    }

    void bannerOpensTheAdvertisedAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("address") << "http://www.orvalin.cn/ad?id=7"
                                 << QStringList{"http://www.orvalin.cn/ad?id=7"};
        // Shell syntax in fetched text stays inert: it is handed over as one argument.
        QTest::newRow("shell syntax")
            << "http://x/ & rm -rf ~ ; \"a\"" << QStringList{"http://x/ & rm -rf ~ ; \"a\""};
        // With no address, a click opens nothing.
        QTest::newRow("no address") << "" << QStringList{};
    }
    void bannerOpensTheAdvertisedAddress() {
        QFETCH(QString, address);
        QFETCH(QStringList, opened);
        // Records each URL the window asks to open into `opened` instead of launching it.
        UrlRecorder urls;
        setBannerAddress(address);
        MainWindow& form = loadMainWindow();
        QTest::mouseClick(form.bannerLabel, Qt::LeftButton);
        QCOMPARE(urls.opened, opened);
    }

    void complaintOpensTheWebHostPage() {
        UrlRecorder urls;
        MainWindow& form = loadMainWindow();
        form.complaintAction->trigger();
        // The complaint address is built from the configured web host plus `/tousu`.
        QCOMPARE(urls.opened, QStringList{"http://" + web_->host() + "/tousu"});
        QVERIFY(WindowRegistry::isLoaded<MainWindow>());
    }

    void uninstallStartsTheHelperAndAlwaysReports_data() {
        QTest::addColumn<bool>("helperPresent");
        QTest::newRow("helper present") << true;
        QTest::newRow("helper missing") << false;
    }
    void uninstallStartsTheHelperAndAlwaysReports() {
        QFETCH(bool, helperPresent);
        if (helperPresent) {
            // The helper is a shell script that writes `uguide.ran` next to itself, so the test
            // can tell it ran; the owner permissions make it executable.
            QVERIFY(app_->writeFile(QStringLiteral("\\uguide.exe"),
                                    "#!/bin/sh\necho ran > \"$(dirname \"$0\")/uguide.ran\"\n"));
            QFile::setPermissions(app_->filePath("\\uguide.exe"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        MessageBoxRecorder boxes;
        MainWindow& form = loadMainWindow();
        form.uninstallAction->trigger();
        // Exactly one box in both rows, whether or not the helper exists.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("卸载操作完成，部分操作将在您重启后完成！"));
        QCOMPARE(boxes.shown[0].title, QStringLiteral("Orvalin"));
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::None);
        QCOMPARE(boxes.shown[0].buttons, platform::MsgButtons::Ok);
        QVERIFY(WindowRegistry::isLoaded<MainWindow>());
        if (helperPresent)
            QTRY_VERIFY(app_->exists(QStringLiteral("\\uguide.ran")));
    }

    void commandsOpenTheirWindowInsteadOfTheMainWindow_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("target");
        // Each control is found by object name and paired with its destination; `mxbutton3` and
        // `cmdUpdate` both lead to `Update`.
        QTest::newRow("mxbutton1") << "mxbutton1" << int(Destination::Protection);
        QTest::newRow("mxbutton2") << "mxbutton2" << int(Destination::Keywords);
        QTest::newRow("mxbutton3") << "mxbutton3" << int(Destination::Update);
        QTest::newRow("cmdPWSetting") << "cmdPWSetting" << int(Destination::PasswordSetting);
        QTest::newRow("cmdViewHistory") << "cmdViewHistory" << int(Destination::History);
        QTest::newRow("cmdNotice") << "cmdNotice" << int(Destination::Notice);
        QTest::newRow("cmdUpdate") << "cmdUpdate" << int(Destination::Update);
        QTest::newRow("cmdAbout") << "cmdAbout" << int(Destination::About);
    }
    void commandsOpenTheirWindowInsteadOfTheMainWindow() {
        QFETCH(QString, control);
        QFETCH(int, target);
        auto activate = [&](MainWindow& form) {
            // Big buttons are clicked at (30,30), inside their area; other controls are looked up
            // as actions and triggered.
            if (auto* big = form.findChild<mxbutton*>(control))
                QTest::mouseClick(big, Qt::LeftButton, {}, QPoint(30, 30));
            else if (auto* action = form.findChild<QAction*>(control))
                action->trigger();
            else
                QFAIL(qPrintable(control + QStringLiteral(" not found")));
        };

        // A window this build cannot open leaves the main window as it is.
        activate(loadMainWindow());
        // This first activation happens before any action is registered for the destination.
        QVERIFY(WindowRegistry::isLoaded<MainWindow>());

        QList<int> opened;
        // The registered action records the destination and shows `OtherWindow`; the main window
        // is then expected to be unloaded.
        Navigator::setAction(Destination(target), [&] {
            opened << target;
            WindowRegistry::show<OtherWindow>();
        });
        // `get` suffices because the main window is still loaded from the first activation.
        activate(WindowRegistry::get<MainWindow>());
        QCOMPARE(opened, QList<int>{target});
        QVERIFY(WindowRegistry::isLoaded<OtherWindow>());
        QVERIFY(!WindowRegistry::isLoaded<MainWindow>());
    }

    void repairRunsWhileTheMainWindowStays() {
        int runs = 0;
        // The action reaches the main window through the registry; the title check shows it was
        // the same, still-loaded instance.
        Navigator::setAction(Destination::ComponentRepair, [&] {
            ++runs;
            WindowRegistry::get<MainWindow>().setWindowTitle(QStringLiteral("Orvalin - 正在修复"));
        });
        MainWindow& form = loadMainWindow();
        form.repairAction->trigger();
        QCOMPARE(runs, 1);
        QVERIFY(WindowRegistry::isLoaded<MainWindow>());
        QCOMPARE(form.windowTitle(), QStringLiteral("Orvalin - 正在修复"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
