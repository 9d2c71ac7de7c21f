#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/Environment.h"
#include "platform/EventPump.h"
#include "platform/FileAttributes.h"
#include "platform/RegistryStore.h"
#include "protect/ui/RepairProgress.h"
#include "shell/ui/NoticePopup.h"
#include "shell/ui/WindowRegistry.h"
#include "support/HttpServerProcess.h"
#include "support/SignifyKeys.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <optional>

namespace {

// Contents the servers hand out, distinct from what the fixtures leave in the folder.
QByteArray served(qsizetype size) {
    return QByteArray(size, 's');
}
QByteArray local(qsizetype size) {
    return QByteArray(size, 'l');
}

const QString kIfeo = ComponentRepair::kHijackKeyPath;

} // namespace

class TestRepair : public QObject {
    Q_OBJECT

    QTemporaryDir serverRoots;
    HttpServerProcess repairHost;
    HttpServerProcess webHost;
    std::unique_ptr<QTemporaryDir> home;
    QStringList shown; // titles and popups, in order

    ComponentRepair::RepairUi recordingUi() {
        ComponentRepair::RepairUi ui;
        ui.setTitle = [this](const QString& caption) { shown << "title:" + caption; };
        ui.showPopup = [this](const QString& t, const QString& h, const QString& b) {
            shown << "popup:" + t + "|" + h + "|" + b;
        };
        return ui;
    }

    QString appFile(const QString& name) const { return home->filePath("app/" + name); }

    // The repair runs here as it would under the main window's long operation.
    platform::YieldPermit yielding_;
    // Each test's folder and settings end with the test.
    std::optional<platform::ScopedEnvironment> environment_;

private slots:
    void initTestCase() {
        // The web host has the sniper but not the auto-start component, so that one's
        // download always fails (404).
        const QString repairRoot = serverRoots.filePath("repair");
        const QString webRoot = serverRoots.filePath("web");
        writeFileBytes(repairRoot + "/tessal/halvengine.exe", served(102400));
        writeFileBytes(webRoot + "/softrepair/tessal/Pellam.exe", served(147456));
        QVERIFY(repairHost.start(repairRoot));
        QVERIFY(webHost.start(webRoot));
    }

    void init() {
        environment_.emplace(platform::environment());
        home = std::make_unique<QTemporaryDir>();
        QDir(home->path()).mkpath("app");
        platform::setAppDir(home->filePath("app"));
        platform::Config config;
        config.repairHost = repairHost.host();
        config.webHost = webHost.host();
        config.registryRoot = home->filePath("registry");
        platform::setConfig(config);
        repairHost.clearRequests();
        webHost.clearRequests();
        shown.clear();
    }

    void cleanup() { environment_.reset(); }

    void repair_data() {
        QTest::addColumn<QStringList>("states"); // engine, sniper, auto-start
        QTest::addColumn<QStringList>("repairRequests");
        QTest::addColumn<QStringList>("webRequests");
        QTest::addColumn<QString>("body");

        // Only a repair that left nothing wrong is headed as done.
        const QString ok = ComponentRepair::doneBody();
        QTest::newRow("all present")
            << QStringList{"ok", "ok", "ok"} << QStringList{} << QStringList{} << ok;
        QTest::newRow("sniper one byte too long")
            << QStringList{"ok", "longer", "ok"} << QStringList{}
            << QStringList{"GET /softrepair/tessal/Pellam.exe"} << ok;
        QTest::newRow("engine missing, sniper short")
            << QStringList{"missing", "shorter", "ok"} << QStringList{"GET /tessal/halvengine.exe"}
            << QStringList{"GET /softrepair/tessal/Pellam.exe"} << ok;
        QTest::newRow("hidden engine counts as missing")
            << QStringList{"hidden", "ok", "ok"} << QStringList{"GET /tessal/halvengine.exe"}
            << QStringList{} << ok;
        QTest::newRow("auto-start missing, download fails")
            << QStringList{"ok", "ok", "missing"} << QStringList{}
            << QStringList{"GET /softrepair/tessal/tslrun.exe"}
            << QStringLiteral("以下组件未能修复：自启动组件。请检查网络连接后再次运行系统修复。");
    }

    void repair() {
        QFETCH(QStringList, states);
        QFETCH(QStringList, repairRequests);
        QFETCH(QStringList, webRequests);
        QFETCH(QString, body);

        const auto& table = ComponentRepair::components();
        for (int i = 0; i < table.size(); ++i) {
            const QString path = platform::appPath(table[i].fileName);
            const qsizetype size = table[i].expectedSize.toLongLong();
            if (states[i] == "ok" || states[i] == "hidden")
                writeFileBytes(path, local(size));
            else if (states[i] == "longer")
                writeFileBytes(path, local(size + 1));
            else if (states[i] == "shorter")
                writeFileBytes(path, local(size - 100));
            if (states[i] == "hidden")
                QVERIFY(platform::setDosAttributes(path, {.hidden = true, .system = false}));
        }
        platform::RegistryStore registry = platform::RegistryStore::localMachine();
        QVERIFY(registry.createKey(kIfeo + "\\Pellam.exe"));

        QVERIFY(ComponentRepair::run(recordingUi()));

        const QString heading = body == ComponentRepair::doneBody()
                                    ? QStringLiteral("操作完成！|修复操作完成！|")
                                    : QStringLiteral("操作结束|修复未能全部完成！|");
        const QStringList expected{
            "title:Orvalin   检测“Halv”引擎”", "title:Orvalin   检测“Pellam”狙击组件",
            "title:Orvalin   检测自启动组件",  "title:Orvalin   检测映像劫持",
            "popup:" + heading + body,         "title:Orvalin",
        };
        QCOMPARE(shown, expected);
        QCOMPARE(repairHost.requests(), repairRequests);
        QCOMPARE(webHost.requests(), webRequests);
        QVERIFY(registry.subkeys(kIfeo).isEmpty()); // the hijack step ran

        // Every program is now as the servers have it, except one that could not be fetched,
        // which stays as it was (never an error page in its place).
        QCOMPARE(fileBytes(appFile("halvengine.exe")),
                 states[0] == "ok" ? local(102400) : served(102400));
        QCOMPARE(fileBytes(appFile("Pellam.exe")),
                 states[1] == "ok" ? local(147456) : served(147456));
        QCOMPARE(QFile::exists(appFile("tslrun.exe")), states[2] != "missing");
    }

    // The popup names what is still wrong instead of announcing success: a hijack entry
    // that cannot be deleted, beside a component that could not be fetched.
    void failedHijackRemovalIsNamed() {
        const auto& table = ComponentRepair::components();
        for (int i = 0; i < 2; ++i) // the auto-start component stays missing
            writeFileBytes(platform::appPath(table[i].fileName),
                           local(table[i].expectedSize.toLongLong()));
        platform::RegistryStore registry = platform::RegistryStore::localMachine();
        QVERIFY(registry.createKey(kIfeo + "\\halvengine.exe\\Child")); // cannot be deleted
        QVERIFY(registry.createKey(kIfeo + "\\Pellam.exe"));

        QVERIFY(ComponentRepair::run(recordingUi()));

        QCOMPARE(shown.value(shown.size() - 2),
                 QStringLiteral("popup:操作结束|修复未能全部完成！|"
                                "以下组件未能修复：自启动组件。以下映像劫持项未能清除："
                                "halvengine.exe。请检查网络连接和注册表权限后再次运行系统修复。"));
        QCOMPARE(registry.subkeys(kIfeo), QStringList{"halvengine.exe"});
    }

    // A repaired program can run: a replaced file keeps its permission bits, a new one is
    // executable by its owner.
    void repairedProgramsKeepOrGainExecution() {
        const auto& table = ComponentRepair::components();
        const QString engine = platform::appPath(table[0].fileName);
        const QString sniper = platform::appPath(table[1].fileName);
        writeFileBytes(sniper, local(10)); // wrong size: replaced
        const auto kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup;
        QVERIFY(QFile::setPermissions(sniper, kept));

        ComponentRepair::run(recordingUi());

        QCOMPARE(fileBytes(engine), served(102400));
        QVERIFY(QFileInfo(engine).permissions() & QFileDevice::ExeOwner);
        QCOMPARE(fileBytes(sniper), served(147456));
        QCOMPARE(QFileInfo(sniper).permissions() &
                     ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 kept);
    }

    // With a key configured, a component is put in place only with its valid signature from
    // the host that serves it; one whose signature fails stays as it was, counts as not
    // repaired, and the popup names its file.
    void signedRepair() {
        SignifyKeys keys;
        QVERIFY2(keys.isValid(), qPrintable(keys.error()));
        const QString repairRoot = serverRoots.filePath("repair");
        const QString webRoot = serverRoots.filePath("web");
        writeFileBytes(repairRoot + "/tessal/halvengine.exe.sig", keys.sign(served(102400)));
        writeFileBytes(webRoot + "/softrepair/tessal/Pellam.exe.sig", keys.sign(served(10)));
        platform::Config config = platform::config();
        config.updatePublicKey = QString::fromLatin1(keys.publicKeyLine());
        platform::setConfig(config);
        const auto& table = ComponentRepair::components();
        writeFileBytes(platform::appPath(table[1].fileName), local(147456 - 100));
        writeFileBytes(platform::appPath(table[2].fileName), local(77824));

        ComponentRepair::run(recordingUi());

        QFile::remove(repairRoot + "/tessal/halvengine.exe.sig");
        QFile::remove(webRoot + "/softrepair/tessal/Pellam.exe.sig");
        QCOMPARE(fileBytes(appFile("halvengine.exe")), served(102400));
        QCOMPARE(fileBytes(appFile("Pellam.exe")), local(147456 - 100));
        QStringList left = QDir(home->filePath("app")).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, (QStringList{"Pellam.exe", "halvengine.exe", "tslrun.exe"}));
        const QString popup = shown.value(shown.size() - 2);
        QVERIFY2(popup.section(u'|', 2).startsWith(
                     QStringLiteral("以下文件的签名无法验证，未被替换：Pellam.exe。"
                                    "以下组件未能修复：“Pellam”狙击组件。")),
                 qPrintable(popup));
    }

    // The downloads yield to the event loop, where the menu item can be chosen again: that
    // second request does nothing, and the first run goes on to its popup undisturbed.
    void secondRequestDuringARun() {
        const auto& table = ComponentRepair::components();
        for (int i = 1; i < table.size(); ++i) // only the engine is missing
            writeFileBytes(platform::appPath(table[i].fileName),
                           local(table[i].expectedSize.toLongLong()));
        std::optional<bool> secondStarted;
        QTimer::singleShot(0, this, [&] { secondStarted = ComponentRepair::run(recordingUi()); });

        QVERIFY(ComponentRepair::run(recordingUi()));

        QCOMPARE(secondStarted, std::optional<bool>(false));
        QCOMPARE(repairHost.requests(), QStringList{"GET /tessal/halvengine.exe"});
        QCOMPARE(shown.filter("popup:").size(), 1);
        QCOMPARE(shown.last(), QStringLiteral("title:Orvalin"));
        // Once the run has ended, the repair can be asked for again.
        QVERIFY(ComponentRepair::run(recordingUi()));
        QCOMPARE(shown.filter("popup:").size(), 2);
    }

    void fileInfoSelectors() {
        using ComponentRepair::FileProperty;
        const QString path = appFile("Pellam.exe");
        writeFileBytes(path, local(1234));
        QCOMPARE(ComponentRepair::fileInfo(path, FileProperty::Size), QStringLiteral("1234"));
        QVERIFY(!ComponentRepair::fileInfo(path, FileProperty::Modified).isEmpty());
        QVERIFY(!ComponentRepair::fileInfo(path, FileProperty::Accessed).isEmpty());
        QVERIFY(!ComponentRepair::fileInfo(path, FileProperty::Type).isEmpty());
        QCOMPARE(ComponentRepair::fileInfo(path, static_cast<FileProperty>(5)), QString());
        QCOMPARE(ComponentRepair::fileInfo(appFile("absent.exe"), FileProperty::Size), QString());
    }

    void windowWiringFillsCaptionAndPopup() {
        for (const auto& component : ComponentRepair::components())
            writeFileBytes(platform::appPath(component.fileName),
                           local(component.expectedSize.toLongLong()));
        QWidget mainWindow;
        mainWindow.setWindowTitle("something else");

        ComponentRepair::run(ComponentRepair::mainWindowProgress(&mainWindow));

        QCOMPARE(mainWindow.windowTitle(), QStringLiteral("Orvalin"));
        QVERIFY(WindowRegistry::isLoaded<NoticePopup>());
        auto& popup = WindowRegistry::get<NoticePopup>();
        QCOMPARE(popup.titleLabel->text(), ComponentRepair::doneTitle());
        QCOMPARE(popup.headlineLabel->text(), ComponentRepair::doneHeadline());
        QCOMPARE(popup.bodyLabel->text(), ComponentRepair::doneBody());
        QVERIFY(popup.isVisible());
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
    }
};

QTEST_MAIN(TestRepair)
#include "test_repair.moc"
