#include "access/ModEncrypt.h"
#include "platform/Config.h"
#include "platform/DriveTable.h"
#include "platform/ProcessList.h"
#include "protect/FindProcess.h"
#include "protect/ui/FrmProSet.h"
#include "protect/ModRepair.h"
#include "shell/ui/Form1.h"
#include "shell/ui/Forms.h"
#include "shell/ui/FrmErrorMsg.h"
#include "support/HttpServerProcess.h"
#include "support/HubAppFolder.h"
#include "support/Recorders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSwitchOff = QStringLiteral("关闭监控");
const QString kSwitchOn = QStringLiteral("开启监控");

QImage pictureOf(const QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage fileImage(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QString exeBaseName(qint64 pid) {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

} // namespace

// The monitoring switch end to end: a fixture key drive, the real stand-in engine and the
// stop-flag files on disk.
class TestProtection : public QObject {
    Q_OBJECT

    QTemporaryDir webRoot_;
    std::unique_ptr<HttpServerProcess> web_;
    std::unique_ptr<HubAppFolder> app_;
    std::unique_ptr<QTemporaryDir> drive_;
    std::unique_ptr<HubProcView> procView_;

    void useDrive(bool present) {
        platform::DriveTable table;
        if (present)
            table.setConfigured(
                {{QStringLiteral("E"), drive_->path() + QStringLiteral(",removable")}});
        table.refresh();
        platform::setDriveTable(table);
    }

    bool writePairFile(const QByteArray& content) {
        const QString folder = drive_->path() + QStringLiteral("/mavo/encrypt");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/chat.mv"));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // Runs a real engine from the application folder, visible to the window's process list.
    std::unique_ptr<HubChildProcess>
    runEngine(const QString& fileName = QStringLiteral("halvengine.exe")) {
        auto engine = HubChildProcess::startCopy(hubEngineProgram(), app_->path(), fileName);
        if (engine)
            procView_->add(engine->pid());
        return engine;
    }

    FrmProSet& openProtection() { return Forms::show<FrmProSet>(); }

private slots:
    void initTestCase() {
        web_ = std::make_unique<HttpServerProcess>();
        QVERIFY2(web_->start(webRoot_.path()), qPrintable(web_->errorString()));
        platform::Config config;
        config.webHost = web_->host();
        config.networkTimeoutMs = 2000;
        platform::setConfig(config);
        FrmProSet::registerWithMainWindow();
    }

    void init() {
        app_ = std::make_unique<HubAppFolder>();
        app_->makeCurrent();
        for (const char* picture : {"state_safe.jpg", "state_danger.jpg", "love.gif"})
            QVERIFY(app_->installPicture(QLatin1String(picture)));
        drive_ = std::make_unique<QTemporaryDir>();
        useDrive(true);
        procView_ = std::make_unique<HubProcView>();
        ModEncrypt::resetState();
    }

    void cleanup() {
        Forms::unloadAll();
        Forms::flushUnloaded();
        procView_.reset();
        app_.reset();
        drive_.reset();
    }

    void statusFollowsTheEngineProcess_data() {
        QTest::addColumn<QString>("runningAs");
        QTest::addColumn<QString>("caption");
        QTest::newRow("engine running") << "halvengine.exe" << kSwitchOff;
        QTest::newRow("name in other letter case") << "HalvEngine.EXE" << kSwitchOff;
        QTest::newRow("similar name only") << "halvengine" << kSwitchOn;
        QTest::newRow("no engine") << "" << kSwitchOn;
    }
    void statusFollowsTheEngineProcess() {
        QFETCH(QString, runningAs);
        QFETCH(QString, caption);
        std::unique_ptr<HubChildProcess> engine;
        if (!runningAs.isEmpty())
            QVERIFY((engine = runEngine(runningAs)));
        FrmProSet& form = openProtection();
        QCOMPARE(form.windowTitle(), QStringLiteral("不良信息防护"));
        QCOMPARE(form.Command1->text(), caption);
        const QString picture =
            caption == kSwitchOff ? "\\imgs\\state_safe.jpg" : "\\imgs\\state_danger.jpg";
        QCOMPARE(pictureOf(form.Picture1), fileImage(app_->filePath(picture)));
        QCOMPARE(form.Timer1->interval(), 3000);
        QVERIFY(form.Timer1->isActive());
    }

    void tickShowsChangesAndKeepsStateWhenListUnreadable() {
        FrmProSet& form = openProtection();
        QCOMPARE(form.Command1->text(), kSwitchOn);
        auto engine = runEngine();
        QVERIFY(engine);
        form.Timer1_Timer();
        QCOMPARE(form.Command1->text(), kSwitchOff);
        QCOMPARE(pictureOf(form.Picture1), fileImage(app_->filePath("\\imgs\\state_safe.jpg")));
        engine->stop();
        form.Timer1_Timer();
        QCOMPARE(form.Command1->text(), kSwitchOn);

        // An unreadable list at a tick changes nothing on screen.
        platform::setProcRoot(QStringLiteral("/nonexistent/proc"));
        form.Timer1_Timer();
        QCOMPARE(form.Command1->text(), kSwitchOn);
        QCOMPARE(pictureOf(form.Picture1), fileImage(app_->filePath("\\imgs\\state_danger.jpg")));
    }

    void unreadableListAtLoadShowsRunning() {
        platform::setProcRoot(QStringLiteral("/nonexistent/proc"));
        app_->remove(QStringLiteral("\\imgs\\state_safe.jpg")); // a missing picture is no obstacle
        FrmProSet& form = openProtection();
        QCOMPARE(form.Command1->text(), kSwitchOff);
        QVERIFY(form.Picture1->pixmap().isNull());
    }

    void switchOffWritesBothStopFlags_data() {
        QTest::addColumn<QByteArray>("pairFile");
        QTest::addColumn<QByteArray>("flag");
        // A x code + B for s, t, o, p (115, 116, 111, 112).
        QTest::newRow("pair 37/201")
            << QByteArray("37UGA201\r\n") << QByteArray("4456449343084345\r\n");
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
        ModEncrypt::PlainText = QStringLiteral("secret-password");
        ModEncrypt::KeyText = QStringLiteral("123456");

        for (int round = 0; round < 2; ++round) {
            FrmProSet& form = openProtection();
            QCOMPARE(form.Command1->text(), kSwitchOff);
            QTest::mouseClick(form.Command1, Qt::LeftButton);
            QCOMPARE(app_->readFile(QStringLiteral("\\stop.mv")), flag);
            QCOMPARE(app_->readFile(QStringLiteral("\\mavo\\encrypt\\stop.mv")), flag);
            QVERIFY(boxes.shown.isEmpty());
            QVERIFY(Forms::isLoaded<FrmErrorMsg>());
            auto& popup = Forms::get<FrmErrorMsg>();
            QCOMPARE(popup.lblErrorTitle->text(), QStringLiteral("关闭指令已下达"));
            QCOMPARE(popup.lblErrorC->text(),
                     QStringLiteral("尊敬的用户：\r\n关闭Orvalin监控组件的指令已经成功下达，请您重"
                                    "新启动您的计算机。"));
            QCOMPARE(popup.lblTitle->text(), QStringLiteral("Orvalin错误提示"));
            QVERIFY(!Forms::isLoaded<FrmProSet>());
            QVERIFY(Forms::isLoaded<Form1>() && Forms::get<Form1>().isVisible());
            Forms::unloadAll();
            Forms::flushUnloaded();
        }
        // Switching off does not end the engine.
        QCOMPARE(FindProcess(QStringLiteral("halvengine.exe")), std::optional<bool>(true));
    }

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
        QVERIFY(app_->writeFile(QStringLiteral("\\stop.mv"), "111\r\n"));
        QVERIFY(app_->writeFile(QStringLiteral("\\mavo\\encrypt\\stop.mv"), "222\r\n"));
        auto engine = runEngine();
        QVERIFY(engine);
        MessageBoxRecorder boxes;
        FrmProSet& form = openProtection();
        QTest::mouseClick(form.Command1, Qt::LeftButton);

        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, text);
        QCOMPARE(boxes.shown[0].title, QStringLiteral("错误"));
        QCOMPARE(int(boxes.shown[0].icon), icon);
        QCOMPARE(boxes.shown[0].buttons, platform::MsgButtons::Ok);
        QCOMPARE(app_->readFile(QStringLiteral("\\stop.mv")), QByteArray("111\r\n"));
        QCOMPARE(app_->readFile(QStringLiteral("\\mavo\\encrypt\\stop.mv")), QByteArray("222\r\n"));
        QVERIFY(!Forms::isLoaded<FrmErrorMsg>());
        QVERIFY(Forms::isLoaded<FrmProSet>());
        QVERIFY(!Forms::isLoaded<Form1>());
    }

    void switchOffReportsWhereTheFlagWent_data() {
        QTest::addColumn<QByteArray>("pairFile");
        QTest::addColumn<QString>("blocked"); // a folder standing where a copy must go
        QTest::addColumn<QByteArray>("appCopy");
        QTest::addColumn<QByteArray>("keyStoreCopy");
        QTest::addColumn<QString>("headline");
        const QByteArray flag("116117112113\r\n");
        QTest::newRow("key-store copy blocked")
            << QByteArray("1UGA1\r\n") << "\\mavo\\encrypt\\stop.mv" << flag << QByteArray()
            << "关闭指令已下达";
        QTest::newRow("application copy blocked")
            << QByteArray("1UGA1\r\n") << "\\stop.mv" << QByteArray() << flag << "关闭指令已下达";
        QTest::newRow("damaged pair file")
            << QByteArray("xUGAy\r\n") << "" << QByteArray() << QByteArray() << "关闭指令未能下达";
        QTest::newRow("empty pair file")
            << QByteArray() << "" << QByteArray() << QByteArray() << "关闭指令未能下达";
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
        FrmProSet& form = openProtection();
        QTest::mouseClick(form.Command1, Qt::LeftButton);

        QCOMPARE(app_->readFile(QStringLiteral("\\stop.mv")), appCopy);
        QCOMPARE(app_->readFile(QStringLiteral("\\mavo\\encrypt\\stop.mv")), keyStoreCopy);
        QCOMPARE(Forms::get<FrmErrorMsg>().lblErrorTitle->text(), headline);
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(Forms::isLoaded<Form1>() && !Forms::isLoaded<FrmProSet>());
    }

    void switchOnRemovesTheFlagAndStartsTheEngine_data() {
        QTest::addColumn<bool>("flagPresent");
        QTest::addColumn<bool>("enginePresent");
        QTest::newRow("flag and engine") << true << true;
        QTest::newRow("no flag to delete") << false << true;
        QTest::newRow("no engine to start") << true << false;
    }
    void switchOnRemovesTheFlagAndStartsTheEngine() {
        QFETCH(bool, flagPresent);
        QFETCH(bool, enginePresent);
        if (flagPresent)
            QVERIFY(app_->writeFile(QStringLiteral("\\stop.mv"), "116117112113\r\n"));
        QVERIFY(app_->writeFile(QStringLiteral("\\mavo\\encrypt\\stop.mv"), "116117112113\r\n"));
        if (enginePresent)
            QVERIFY(app_->installEngine());
        useDrive(false); // switching on needs no key drive
        MessageBoxRecorder boxes;
        FrmProSet& form = openProtection();
        QCOMPARE(form.Command1->text(), kSwitchOn);
        QTest::mouseClick(form.Command1, Qt::LeftButton);

        QVERIFY(!app_->exists(QStringLiteral("\\stop.mv")));
        QCOMPARE(app_->readFile(QStringLiteral("\\mavo\\encrypt\\stop.mv")),
                 QByteArray("116117112113\r\n"));
        auto& popup = Forms::get<FrmErrorMsg>();
        QCOMPARE(popup.lblErrorTitle->text(), QStringLiteral("开启指令已下达"));
        QCOMPARE(popup.lblErrorC->text(),
                 QStringLiteral(
                     "尊敬的用户：\r\n开启Orvalin的指令已经成功下达，监控将在数秒内自动启动。"));
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(Forms::isLoaded<Form1>() && !Forms::isLoaded<FrmProSet>());
        if (enginePresent) {
            // The started engine notes its pid beside itself; it must be our engine process.
            QTRY_VERIFY(app_->exists(QStringLiteral("\\halvengine.pid")));
            const qint64 pid =
                app_->readFile(QStringLiteral("\\halvengine.pid")).trimmed().toLongLong();
            QCOMPARE(exeBaseName(pid), QStringLiteral("halvengine.exe"));
            procView_->add(pid);
            QCOMPARE(FindProcess(QStringLiteral("halvengine.exe")), std::optional<bool>(true));
        }
    }

    void backAndSwitchReturnToAFreshMainWindow() {
        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "first\r\n"));
        const int pagesBefore = web_->requestedPaths().count(QStringLiteral("/tessal/view.htm"));
        Form1& main = Forms::show<Form1>();
        QCOMPARE(main.SkinLabel4->text(), QStringLiteral("first"));
        main.mxbutton1->click();
        Forms::flushUnloaded();
        QVERIFY(Forms::isLoaded<FrmProSet>() && Forms::get<FrmProSet>().isVisible());
        QVERIFY(!Forms::isLoaded<Form1>());

        QVERIFY(app_->writeFile(QStringLiteral("\\Times.ini"), "first\r\nsecond\r\n"));
        Forms::get<FrmProSet>().cmdBack->click();
        Forms::flushUnloaded();
        QVERIFY(!Forms::isLoaded<FrmProSet>());
        QVERIFY(Forms::isLoaded<Form1>());
        QCOMPARE(Forms::get<Form1>().SkinLabel4->text(), QStringLiteral("second"));
        QTRY_COMPARE(web_->requestedPaths().count(QStringLiteral("/tessal/view.htm")),
                     pagesBefore + 2);
    }

    void repairMenuRunsTheRepairUnderTheMainWindow() {
        platform::Config config = platform::config();
        config.repairHost = web_->host(); // serves nothing: every download fails quickly
        config.registryRoot = app_->filePath(QStringLiteral("\\registry"));
        platform::setConfig(config);
        Form1& main = Forms::show<Form1>();
        QStringList captions;
        connect(&main, &QWidget::windowTitleChanged, this,
                [&](const QString& caption) { captions << caption; });
        main.cmdRepair->trigger();

        QVERIFY(Forms::isLoaded<Form1>());
        QCOMPARE(captions.first(),
                 QStringLiteral("Orvalin") + ModRepair::components().first().progressText);
        QCOMPARE(main.windowTitle(), QStringLiteral("Orvalin"));
        QVERIFY(Forms::isLoaded<FrmErrorMsg>());
        QCOMPARE(Forms::get<FrmErrorMsg>().lblErrorTitle->text(), ModRepair::kDoneHeadline);
    }

    void rendersBothStates() {
        const QString renders =
            qEnvironmentVariable("ORVALIN_BINARY_DIR") + QStringLiteral("/renders");
        QDir().mkpath(renders);
        QVERIFY(app_->installSkin());
        FrmProSet& off = openProtection();
        QCOMPARE(off.size(), QSize(347, 183));
        QVERIFY(off.grab().save(renders + QStringLiteral("/frmproset_danger.png")));
        Forms::unloadAll();
        Forms::flushUnloaded();
        auto engine = runEngine();
        QVERIFY(engine);
        QVERIFY(openProtection().grab().save(renders + QStringLiteral("/frmproset_safe.png")));
    }
};

QTEST_MAIN(TestProtection)
#include "test_protection.moc"
