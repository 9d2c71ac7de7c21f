/*
 * End-to-end tests of the protection window's monitoring switch, the main window's navigation and
 * the repair menu. initTestCase starts a local web server, points the config at it and registers
 * the Navigator actions. init builds a fresh application folder with the status pictures, a key
 * drive and a process view, and resets KeyCipher. Each test then opens windows through
 * WindowRegistry, runs engine copies, clicks, and checks the flag files, popups, windows and
 * message boxes. cleanup unloads and flushes all windows before dropping those fixtures.
 */
#include "access/KeyCipher.h"
#include "platform/Config.h"
#include "platform/DriveTable.h"
#include "platform/ProcessList.h"
#include "protect/ComponentRepair.h"
#include "protect/ProcessDetection.h"
#include "protect/ui/ProtectionWindow.h"
#include "protect/ui/RepairProgress.h"
#include "shell/Navigator.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/NoticePopup.h"
#include "shell/ui/WindowRegistry.h"
#include "support/HttpServerProcess.h"
#include "support/HubAppFolder.h"
#include "support/Recorders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The caption shown while the engine is running, when the button offers to switch monitoring off.
const QString kSwitchOff = QStringLiteral("关闭监控");
// The caption shown while no engine is found, when the button offers to switch monitoring on.
const QString kSwitchOn = QStringLiteral("开启监控");

QImage pictureOf(const QLabel* label) {
    // Both images are brought to RGB32, so the comparison checks pixels and not the stored format.
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage fileImage(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QString exeBaseName(qint64 pid) {
    // The file name of the executable that the kernel reports for a pid, read through its /proc
    // exe link.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

} // namespace

// The monitoring switch end to end: a fixture key drive, the real stand-in engine and the
// stop-flag files on disk.
class TestProtection : public QObject {
    Q_OBJECT

    QTemporaryDir webRoot_;
    // A local HTTP server, used as the web host and later as the repair host.
    std::unique_ptr<HttpServerProcess> web_;
    std::unique_ptr<HubAppFolder> app_;
    std::unique_ptr<QTemporaryDir> drive_;
    // The process list that the window sees. runEngine adds each engine it starts, and an engine
    // started by the window is added by the test before it asks about it.
    std::unique_ptr<HubProcView> procView_;

    void useDrive(bool present) {
        platform::DriveTable table;
        if (present)
            table.setConfigured(
                {{QStringLiteral("E"), drive_->path() + QStringLiteral(",removable")}});
        table.refresh();
        // The table is refreshed before it becomes the table the program uses.
        platform::setDriveTable(table);
    }

    // Writes the pair file that the switch-off reads from the key drive. It returns true only when
    // the whole content was written.
    bool writePairFile(const QByteArray& content) {
        const QString folder = drive_->path() + QStringLiteral("/mavo/encrypt");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/chat.mv"));
        // A short write counts as failure, so a test can tell a partial file from a good one.
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // Runs a real engine from the application folder, visible to the window's process list.
    std::unique_ptr<HubChildProcess>
    runEngine(const QString& fileName = QStringLiteral("halvengine.exe")) {
        auto engine = HubChildProcess::startCopy(hubEngineProgram(), app_->path(), fileName);
        // A failed start returns null and adds no pid, so callers check the pointer.
        if (engine)
            procView_->add(engine->pid());
        return engine;
    }

    ProtectionWindow& openProtection() { return WindowRegistry::show<ProtectionWindow>(); }

private slots:
    void initTestCase() {
        web_ = std::make_unique<HttpServerProcess>();
        QVERIFY2(web_->start(webRoot_.path()), qPrintable(web_->errorString()));
        platform::Config config;
        config.webHost = web_->host();
        config.networkTimeoutMs = 2000;
        platform::setConfig(config);
        // The Main and Protection destinations just show their windows, which is how the back and
        // switch buttons reach a new window.
        Navigator::setAction(Destination::Main, [] { WindowRegistry::show<MainWindow>(); });
        Navigator::setAction(Destination::Protection,
                             [] { WindowRegistry::show<ProtectionWindow>(); });
        Navigator::setAction(Destination::ComponentRepair, [] {
            // The repair shows its progress under the main window when one is loaded, or under
            // nothing otherwise.
            QWidget* main = WindowRegistry::isLoaded<MainWindow>()
                                ? &WindowRegistry::get<MainWindow>()
                                : nullptr;
            ComponentRepair::run(ComponentRepair::mainWindowProgress(main));
        });
    }

    void init() {
        app_ = std::make_unique<HubAppFolder>();
        // This temporary folder becomes the application folder that the windows read from and
        // write to.
        app_->makeCurrent();
        for (const char* picture : {"state_safe.jpg", "state_danger.jpg", "love.gif"})
            QVERIFY(app_->installPicture(QLatin1String(picture)));
        drive_ = std::make_unique<QTemporaryDir>();
        useDrive(true);
        procView_ = std::make_unique<HubProcView>();
        // Clears KeyCipher's leftover state, so earlier tests cannot change the flag computed
        // here.
        KeyCipher::resetState();
    }

    void cleanup() {
        // Unloaded windows are only marked, so flushUnloaded is needed to destroy them before the
        // folders they use are removed.
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
        procView_.reset();
        app_.reset();
        drive_.reset();
    }

    void statusFollowsTheEngineProcess_data() {
        QTest::addColumn<QString>("runningAs");
        QTest::addColumn<QString>("caption");
        QTest::newRow("engine running") << "halvengine.exe" << kSwitchOff;
        QTest::newRow("name in other letter case") << "HalvEngine.EXE" << kSwitchOff;
        // The name without its extension does not count as the engine, so the switch offers to
        // turn monitoring on.
        QTest::newRow("similar name only") << "halvengine" << kSwitchOn;
        QTest::newRow("no engine") << "" << kSwitchOn;
    }
    void statusFollowsTheEngineProcess() {
        QFETCH(QString, runningAs);
        QFETCH(QString, caption);
        std::unique_ptr<HubChildProcess> engine;
        if (!runningAs.isEmpty())
            QVERIFY((engine = runEngine(runningAs)));
        ProtectionWindow& form = openProtection();
        QCOMPARE(form.windowTitle(), QStringLiteral("不良信息防护"));
        QCOMPARE(form.switchButton->text(), caption);
        const QString picture =
            caption == kSwitchOff ? "\\imgs\\state_safe.jpg" : "\\imgs\\state_danger.jpg";
        QCOMPARE(pictureOf(form.statusPicture), fileImage(app_->filePath(picture)));
        // The window polls every 3000 ms, and the timer is already running once the window opens.
        QCOMPARE(form.statusTimer->interval(), 3000);
        QVERIFY(form.statusTimer->isActive());
    }

    void tickShowsChangesAndKeepsStateWhenListUnreadable() {
        ProtectionWindow& form = openProtection();
        QCOMPARE(form.switchButton->text(), kSwitchOn);
        auto engine = runEngine();
        QVERIFY(engine);
        // The tick is called directly, so the test does not wait for the timer.
        form.onStatusTimer();
        QCOMPARE(form.switchButton->text(), kSwitchOff);
        QCOMPARE(pictureOf(form.statusPicture),
                 fileImage(app_->filePath("\\imgs\\state_safe.jpg")));
        engine->stop();
        form.onStatusTimer();
        QCOMPARE(form.switchButton->text(), kSwitchOn);

        // An unreadable list at a tick changes nothing on screen.
        platform::setProcRoot(QStringLiteral("/nonexistent/proc"));
        // With the list unreadable, the tick keeps the last state: the switch-on caption and the
        // danger picture.
        form.onStatusTimer();
        QCOMPARE(form.switchButton->text(), kSwitchOn);
        QCOMPARE(pictureOf(form.statusPicture),
                 fileImage(app_->filePath("\\imgs\\state_danger.jpg")));
    }

    void unreadableListAtLoadShowsRunning() {
        platform::setProcRoot(QStringLiteral("/nonexistent/proc"));
        app_->remove(QStringLiteral("\\imgs\\state_safe.jpg")); // a missing picture is no obstacle
        ProtectionWindow& form = openProtection();
        // At load, an unreadable list is shown as running. The missing picture only leaves the
        // label without a pixmap.
        QCOMPARE(form.switchButton->text(), kSwitchOff);
        QVERIFY(form.statusPicture->pixmap().isNull());
    }

    void switchOffWritesBothStopFlags_data() {
        QTest::addColumn<QByteArray>("pairFile");
        QTest::addColumn<QByteArray>("flag");
        // A x code + B for s, t, o, p (115, 116, 111, 112).
        QTest::newRow("pair 37/201")
            << QByteArray("37UGA201\r\n") << QByteArray("4456449343084345\r\n");
        // Only the last line, 256UGA256, counts: 256×(115+1)=29696, then 29952, 28672 and 28928.
        QTest::newRow("last line wins")
            << QByteArray("5UGA9\r\n256UGA256\r\n") << QByteArray("29696299522867228928\r\n");
        QTest::newRow("smallest pair") << QByteArray("1UGA1\r\n") << QByteArray("116117112113\r\n");
    }
    void switchOffWritesBothStopFlags() {
        QFETCH(QByteArray, pairFile);
        QFETCH(QByteArray, flag);
        QVERIFY(writePairFile(pairFile));
        auto engine = runEngine();
        QVERIFY(engine);
        MessageBoxRecorder boxes;
        // Leftovers of an earlier password change in the same run must not leak in.
        KeyCipher::plainText = QStringLiteral("secret-password");
        KeyCipher::keyText = QStringLiteral("123456");

        // Two rounds show that a second switch-off from a new window writes the same flag again.
        for (int round = 0; round < 2; ++round) {
            ProtectionWindow& form = openProtection();
            QCOMPARE(form.switchButton->text(), kSwitchOff);
            QTest::mouseClick(form.switchButton, Qt::LeftButton);
            // Both copies of the flag get the same bytes: one in the application folder, and one
            // in its mavo\\encrypt folder.
            QCOMPARE(app_->readFile(QStringLiteral("\\stop.mv")), flag);
            QCOMPARE(app_->readFile(QStringLiteral("\\mavo\\encrypt\\stop.mv")), flag);
            // Success shows no message box, only the notice popup. The protection window closes
            // and the main window is visible.
            QVERIFY(boxes.shown.isEmpty());
            QVERIFY(WindowRegistry::isLoaded<NoticePopup>());
            auto& popup = WindowRegistry::get<NoticePopup>();
            QCOMPARE(popup.headlineLabel->text(), QStringLiteral("关闭指令已下达"));
            QCOMPARE(popup.bodyLabel->text(),
                     QStringLiteral("尊敬的用户：\r\n关闭Orvalin监控组件的指令已经成功下达，请您重"
                                    "新启动您的计算机。"));
            QCOMPARE(popup.titleLabel->text(), QStringLiteral("Orvalin错误提示"));
            QVERIFY(!WindowRegistry::isLoaded<ProtectionWindow>());
            QVERIFY(WindowRegistry::isLoaded<MainWindow>() &&
                    WindowRegistry::get<MainWindow>().isVisible());
            // Clears the windows so that the next round opens a new protection window.
            WindowRegistry::unloadAll();
            WindowRegistry::flushUnloaded();
        }
        // Switching off does not end the engine.
        QCOMPARE(isProcessRunning(QStringLiteral("halvengine.exe")).valueOr(false), true);
    }

    // Covers a missing key drive and a drive without a pair file, each of which fails with its own
    // message and icon before anything is written.
    void keyDriveProblemsStopBeforeWriting_data() {
        QTest::addColumn<bool>("drivePresent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("no removable drive")
            << false
            << QStringLiteral("错误\r\n描述：未检测到可读入的USB设备，无法结束控制。请确认后重试！"
                              "\r\n错误代码：QLM0*0002")
            << int(platform::MsgIcon::Exclamation);
        QTest::newRow("drive without pair file")
            << true
            << QStringLiteral("错误\r\n描述：非先前确定的USB移动存储设备\r\n错误代码：QLM0*0002")
            << int(platform::MsgIcon::Critical);
    }
    void keyDriveProblemsStopBeforeWriting() {
        QFETCH(bool, drivePresent);
        QFETCH(QString, text);
        QFETCH(int, icon);
        useDrive(drivePresent);
        // Both flag files hold known earlier contents, so any write would show.
        QVERIFY(app_->writeFile(QStringLiteral("\\stop.mv"), "111\r\n"));
        QVERIFY(app_->writeFile(QStringLiteral("\\mavo\\encrypt\\stop.mv"), "222\r\n"));
        auto engine = runEngine();
        QVERIFY(engine);
        MessageBoxRecorder boxes;
        ProtectionWindow& form = openProtection();
        QTest::mouseClick(form.switchButton, Qt::LeftButton);

        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, text);
        QCOMPARE(boxes.shown[0].title, QStringLiteral("错误"));
        QCOMPARE(int(boxes.shown[0].icon), icon);
        // Exactly one error box appears, with only an OK button.
        QCOMPARE(boxes.shown[0].buttons, platform::MsgButtons::Ok);
        QCOMPARE(app_->readFile(QStringLiteral("\\stop.mv")), QByteArray("111\r\n"));
        // Both files keep their earlier contents, so the failure stops the switch before either
        // write.
        QCOMPARE(app_->readFile(QStringLiteral("\\mavo\\encrypt\\stop.mv")), QByteArray("222\r\n"));
        QVERIFY(!WindowRegistry::isLoaded<NoticePopup>());
        QVERIFY(WindowRegistry::isLoaded<ProtectionWindow>());
        // On failure the protection window stays open, and no popup or main window appears.
        QVERIFY(!WindowRegistry::isLoaded<MainWindow>());
    }

    void switchOffReportsWhereTheFlagWent_data() {
        QTest::addColumn<QByteArray>("pairFile");
        // An empty string means nothing is blocked.
        QTest::addColumn<QString>("blocked"); // a folder standing where a copy must go
        QTest::addColumn<QByteArray>("appCopy");
        QTest::addColumn<QByteArray>("keyStoreCopy");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("named"); // the copy the popup names as not written
        const QByteArray flag("116117112113\r\n");
        QTest::newRow("key-store copy blocked")
            << QByteArray("1UGA1\r\n") << "\\mavo\\encrypt\\stop.mv" << flag << QByteArray()
            << "关闭指令未能完全下达"
            << "程序目录下mavo\\encrypt中的stop.mv";
        QTest::newRow("application copy blocked") << QByteArray("1UGA1\r\n") << "\\stop.mv"
                                                  << QByteArray() << flag << "关闭指令未能完全下达"
                                                  << "写入程序目录下的stop.mv";
        // A pair file that cannot be read as numbers writes neither copy and gets the headline for
        // a command that was not carried out at all.
        QTest::newRow("damaged pair file")
            << QByteArray("xUGAy\r\n") << "" << QByteArray() << QByteArray() << "关闭指令未能下达"
            << "";
        QTest::newRow("empty pair file")
            << QByteArray() << "" << QByteArray() << QByteArray() << "关闭指令未能下达"
            << "";
    }
    void switchOffReportsWhereTheFlagWent() {
        QFETCH(QByteArray, pairFile);
        QFETCH(QString, blocked);
        QFETCH(QByteArray, appCopy);
        QFETCH(QByteArray, keyStoreCopy);
        QFETCH(QString, headline);
        QVERIFY(writePairFile(pairFile));
        if (!blocked.isEmpty())
            QVERIFY(QDir().mkpath(app_->filePath(blocked) + QStringLiteral("/occupied")));
        auto engine = runEngine();
        QVERIFY(engine);
        MessageBoxRecorder boxes;
        ProtectionWindow& form = openProtection();
        QTest::mouseClick(form.switchButton, Qt::LeftButton);

        QCOMPARE(app_->readFile(QStringLiteral("\\stop.mv")), appCopy);
        // The copy that is not blocked is still written with the full flag.
        QCOMPARE(app_->readFile(QStringLiteral("\\mavo\\encrypt\\stop.mv")), keyStoreCopy);
        QFETCH(QString, named);
        const NoticePopup& popup = WindowRegistry::get<NoticePopup>();
        QCOMPARE(popup.headlineLabel->text(), headline);
        if (!named.isEmpty()) {
            QVERIFY2(popup.bodyLabel->text().contains(named), qPrintable(popup.bodyLabel->text()));
            // The body names the copy that failed and does not claim success.
            QVERIFY(!popup.bodyLabel->text().contains(QStringLiteral("成功")));
        }
        QVERIFY(boxes.shown.isEmpty());
        // Even a failed or partial switch-off ends on the main window, without any message box.
        QVERIFY(WindowRegistry::isLoaded<MainWindow>() &&
                !WindowRegistry::isLoaded<ProtectionWindow>());
    }

    void switchOnRemovesTheFlagAndStartsTheEngine_data() {
        QTest::addColumn<bool>("flagPresent");
        QTest::addColumn<bool>("enginePresent");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("body");
        const QString started = QStringLiteral(
            "尊敬的用户：\r\n开启Orvalin的指令已经成功下达，监控将在数秒内自动启动。");
        QTest::newRow("flag and engine") << true << true << "开启指令已下达" << started;
        QTest::newRow("no flag to delete") << false << true << "开启指令已下达" << started;
        // An engine that cannot be started is not announced as starting.
        QTest::newRow("no engine to start")
            << true << false << "开启指令未能执行"
            << QStringLiteral("尊敬的用户：\r\n无法启动Orvalin监控程序，监控没有开启。"
                              "请运行“系统修复”后重试。");
    }
    void switchOnRemovesTheFlagAndStartsTheEngine() {
        QFETCH(bool, flagPresent);
        QFETCH(bool, enginePresent);
        QFETCH(QString, headline);
        QFETCH(QString, body);
        if (flagPresent)
            QVERIFY(app_->writeFile(QStringLiteral("\\stop.mv"), "116117112113\r\n"));
        // The copy on the key-store side is written every time, and it must still be there after
        // switching on.
        QVERIFY(app_->writeFile(QStringLiteral("\\mavo\\encrypt\\stop.mv"), "116117112113\r\n"));
        if (enginePresent)
            QVERIFY(app_->installEngine());
        // The drive table is left empty to show that switching on needs no key drive.
        useDrive(false); // switching on needs no key drive
        MessageBoxRecorder boxes;
        ProtectionWindow& form = openProtection();
        QCOMPARE(form.switchButton->text(), kSwitchOn);
        QTest::mouseClick(form.switchButton, Qt::LeftButton);

        // Switching on deletes only the copy in the application folder, and does not fail when
        // that copy was never there.
        QVERIFY(!app_->exists(QStringLiteral("\\stop.mv")));
        QCOMPARE(app_->readFile(QStringLiteral("\\mavo\\encrypt\\stop.mv")),
                 QByteArray("116117112113\r\n"));
        auto& popup = WindowRegistry::get<NoticePopup>();
        QCOMPARE(popup.headlineLabel->text(), headline);
        QCOMPARE(popup.bodyLabel->text(), body);
        QVERIFY(boxes.shown.isEmpty());
        // Success or not, the protection window closes and the main window returns.
        QVERIFY(WindowRegistry::isLoaded<MainWindow>() &&
                !WindowRegistry::isLoaded<ProtectionWindow>());
        if (enginePresent) {
            // The started engine notes its pid beside itself; it must be our engine process.
            QTRY_VERIFY(app_->exists(QStringLiteral("\\halvengine.pid")));
            const qint64 pid =
                app_->readFile(QStringLiteral("\\halvengine.pid")).trimmed().toLongLong();
            // Checks that the pid belongs to an engine executable, not some other process.
            QCOMPARE(exeBaseName(pid), QStringLiteral("halvengine.exe"));
            // The engine was started by the window, not by runEngine, so its pid is added here
            // before asking.
            procView_->add(pid);
            QCOMPARE(isProcessRunning(QStringLiteral("halvengine.exe")).valueOr(false), true);
        }
    }

    void backAndSwitchReturnToAFreshMainWindow() {
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "first\r\n"));
        // Requests for this page made before the test, counted so that later requests can be
        // compared.
        const int pagesBefore = web_->requestedPaths().count(QStringLiteral("/tessal/view.htm"));
        MainWindow& main = WindowRegistry::show<MainWindow>();
        // The status label shows the last line of Times.ini.
        QCOMPARE(main.statusLabel->text(), QStringLiteral("first"));
        main.protectionButton->click();
        // The click only marks the main window as unloaded, and the flush destroys it.
        WindowRegistry::flushUnloaded();
        QVERIFY(WindowRegistry::isLoaded<ProtectionWindow>() &&
                WindowRegistry::get<ProtectionWindow>().isVisible());
        QVERIFY(!WindowRegistry::isLoaded<MainWindow>());

        // Times.ini changes while the main window is gone. A new main window must show the new
        // last line, which proves it read the file again.
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "first\r\nsecond\r\n"));
        WindowRegistry::get<ProtectionWindow>().backButton->click();
        WindowRegistry::flushUnloaded();
        QVERIFY(!WindowRegistry::isLoaded<ProtectionWindow>());
        QVERIFY(WindowRegistry::isLoaded<MainWindow>());
        QCOMPARE(WindowRegistry::get<MainWindow>().statusLabel->text(), QStringLiteral("second"));
        // Each main window shown makes one request for this page, and two are shown here. The
        // requests arrive asynchronously, so the count is retried.
        QTRY_COMPARE(web_->requestedPaths().count(QStringLiteral("/tessal/view.htm")),
                     pagesBefore + 2);
    }

    void repairMenuRunsTheRepairUnderTheMainWindow() {
        platform::Config config = platform::config();
        // Registry writes made by the repair go under the application folder.
        config.repairHost = web_->host(); // serves nothing: every download fails quickly
        config.registryRoot = app_->filePath(QStringLiteral("\\registry"));
        platform::setConfig(config);
        MainWindow& main = WindowRegistry::show<MainWindow>();
        QStringList captions;
        // Every window title change is recorded, so the captions shown during the repair can be
        // checked after trigger returns.
        connect(&main, &QWidget::windowTitleChanged, this,
                [&](const QString& caption) { captions << caption; });
        main.repairAction->trigger();

        QVERIFY(WindowRegistry::isLoaded<MainWindow>());
        // The first caption is the product name followed by the first component's progress text,
        // and afterwards the plain name is restored.
        QCOMPARE(captions.first(),
                 QStringLiteral("Orvalin") + ComponentRepair::components().first().progressText);
        QCOMPARE(main.windowTitle(), QStringLiteral("Orvalin"));
        // Nothing could be fetched: the popup does not head that as a finished repair.
        QVERIFY(WindowRegistry::isLoaded<NoticePopup>());
        NoticePopup& popup = WindowRegistry::get<NoticePopup>();
        QCOMPARE(popup.titleLabel->text(), QStringLiteral("操作结束"));
        QCOMPARE(popup.headlineLabel->text(), QStringLiteral("修复未能全部完成！"));
        QVERIFY(popup.bodyLabel->text().startsWith(QStringLiteral("以下组件未能修复")));
    }

    // The repair yields to the event loop after every chunk; a click that leaves the main
    // window meanwhile must not destroy it under the repair's handler, still on the stack.
    void leavingTheMainWindowDuringTheRepairIsSafe() {
        platform::Config config = platform::config();
        // The engine's download trickles for about a second: 100 000 bytes, 512 every 5 ms
        // (the component's own path ends up in an ignored query parameter).
        config.repairHost =
            web_->host() + QStringLiteral("/_/slow/100000?chunk=512&delay_ms=5&path=");
        config.registryRoot = app_->filePath(QStringLiteral("\\registry"));
        platform::setConfig(config);
        // A QPointer becomes null when the window is destroyed, so the test can tell "hidden" from
        // "gone".
        QPointer<MainWindow> main = &WindowRegistry::show<MainWindow>();
        bool clicked = false;
        bool aliveAfterClick = false;
        QTimer::singleShot(150, this, [&] {
            // Clicking through to the protection window in the middle of the repair, from a nested
            // turn of the event loop.
            QTest::mouseClick(main->protectionButton, Qt::LeftButton);
            clicked = true;
            // Later turns of the event loop, still inside the repair, find it hidden but alive.
            QTimer::singleShot(150, this, [&] { aliveAfterClick = main && !main->isVisible(); });
        });
        // trigger returns only when the repair is finished. The timers run inside it.
        main->repairAction->trigger();

        QVERIFY(clicked);
        QVERIFY(aliveAfterClick);
        QVERIFY(WindowRegistry::isLoaded<ProtectionWindow>());
        // Once the repair returns, the protection window is shown and the main window is marked
        // unloaded, with the repair's notice popup still up.
        QVERIFY(!WindowRegistry::isLoaded<MainWindow>());
        QVERIFY(WindowRegistry::isLoaded<NoticePopup>());
        WindowRegistry::flushUnloaded();
        // Only the explicit flush destroys the main window, after the repair's handler has left
        // the stack.
        QVERIFY(main.isNull());
    }
};

QTEST_MAIN(TestProtection)
#include "test_protection.moc"
