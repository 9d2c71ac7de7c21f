#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/Environment.h"
#include "platform/FileAttributes.h"
#include "shell/Navigator.h"
#include "shell/StartupLink.h"
#include "shell/ui/StartupWindow.h"
#include "shell/ui/WindowRegistry.h"
#include "support/HttpServerProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int loginOpened = 0;

} // namespace

class TestStartupWindow : public QObject {
    Q_OBJECT

    QTemporaryDir webRoot_;
    platform::ScopedEnvironment environment_;
    HttpServerProcess web_;
    QTemporaryDir app_;

    void useWebHost(const QString& host, int timeoutMs = 2000) {
        platform::Config config;
        config.webHost = host;
        config.networkTimeoutMs = timeoutMs;
        platform::setConfig(config);
    }

    void serveLink(const QByteArray& body) {
        writeFileBytes(webRoot_.filePath(QStringLiteral("ad/tessal/url.txt")), body);
    }

    // Runs the start-up and waits until the link fetch, which start-up does not wait for,
    // has been applied too.
    void runStartup() {
        const int loginsBefore = loginOpened;
        WindowRegistry::get<StartupWindow>();
        QVERIFY(!WindowRegistry::isLoaded<StartupWindow>()); // unloads itself
        QCOMPARE(loginOpened, loginsBefore + 1);             // at once, whatever the network does
        WindowRegistry::flushUnloaded();
        QTRY_VERIFY_WITH_TIMEOUT(!bannerFetchPending(), 5000);
    }

private slots:
    void initTestCase() {
        QVERIFY2(web_.start(webRoot_.path()), qPrintable(web_.errorString()));
        platform::setAppDir(app_.path());
        Navigator::setAction(Destination::Login, [] { ++loginOpened; });
    }

    void init() {
        setBannerAddress(QString());
        loginOpened = 0;
        useWebHost(web_.host());
    }

    void cleanupTestCase() { Navigator::clear(); }

    void linkTextKeptExactly() {
        serveLink("http://ads.example/spring?id=7\r\n");
        runStartup();
        QCOMPARE(bannerAddress(), QStringLiteral("http://ads.example/spring?id=7\r\n"));
        QCOMPARE(loginOpened, 1);
        QVERIFY(web_.requestedPaths().contains(QStringLiteral("/ad/tessal/url.txt")));
    }

    void notFoundPageGivesWebRoot() {
        QStringEncoder gbk("GBK");
        serveLink("<html><body>" + QByteArray(gbk.encode(QStringLiteral("无法找到该页"))) +
                  "</body></html>");
        runStartup();
        QCOMPARE(bannerAddress(), QStringLiteral("http://") + web_.host());
    }

    void missingLinkFileLeavesAddressEmpty() {
        QFile::remove(webRoot_.filePath(QStringLiteral("ad/tessal/url.txt")));
        runStartup(); // a 404 page without the marker is no address
        QCOMPARE(bannerAddress(), QString());
        QCOMPARE(loginOpened, 1);
    }

    void deadOrSilentHostDoesNotHoldStartup_data() {
        QTest::addColumn<bool>("listening");
        QTest::newRow("nothing listening") << false;
        QTest::newRow("accepts, never answers") << true;
    }
    void deadOrSilentHostDoesNotHoldStartup() {
        QFETCH(bool, listening);
        QTcpServer blackHole; // the kernel completes connections; nobody ever reads them
        QVERIFY(blackHole.listen(QHostAddress::LocalHost));
        const quint16 port = blackHole.serverPort();
        if (!listening)
            blackHole.close();
        useWebHost(QStringLiteral("127.0.0.1:%1").arg(port), 800);
        setBannerAddress(QStringLiteral("kept"));
        QElapsedTimer clock;
        clock.start();
        WindowRegistry::get<StartupWindow>();
        QVERIFY2(clock.elapsed() < 500, "start-up waited for the network");
        QCOMPARE(loginOpened, 1);
        if (listening)
            QVERIFY(bannerFetchPending());
        QTRY_VERIFY_WITH_TIMEOUT(!bannerFetchPending(), 5000);
        QVERIFY2(clock.elapsed() < 5000, "the link fetch ignored its time-out");
        QCOMPARE(bannerAddress(), QStringLiteral("kept"));
    }

    void cutOffLinkIsNoAddress_data() {
        QTest::addColumn<QString>("misbehaviour");
        QTest::newRow("connection closed mid-body") << "cut";
        QTest::newRow("body stalls past the time-out") << "stall";
    }
    void cutOffLinkIsNoAddress() {
        QFETCH(QString, misbehaviour);
        // The server's misbehaving path stands in front of the link file's path, which
        // then only rides along in the query: 200 bytes announced, 40 sent.
        useWebHost(web_.host() + QStringLiteral("/_/%1/200/40?link=").arg(misbehaviour), 800);
        setBannerAddress(QStringLiteral("kept"));
        runStartup();
        QCOMPARE(bannerAddress(), QStringLiteral("kept"));
        QCOMPARE(loginOpened, 1);
    }

    void fileStepsRespectHiddenFiles() {
        serveLink("http://x.example/");
        const QString marker = app_.filePath(QStringLiteral("kwpx-ran"));
        const QByteArray script = "#!/bin/sh\ntouch \"$(dirname \"$0\")/kwpx-ran\"\n";
        writeFileBytes(app_.filePath(QStringLiteral("unins000.exe")), "old uninstaller");
        writeFileBytes(app_.filePath(QStringLiteral("guide.exe")), "old guide");
        writeFileBytes(app_.filePath(QStringLiteral("KWPX.exe")), script, true);
        runStartup();
        QVERIFY(!QFile::exists(app_.filePath(QStringLiteral("unins000.exe"))));
        QVERIFY(!QFile::exists(app_.filePath(QStringLiteral("guide.exe"))));
        QTRY_VERIFY(QFile::exists(marker)); // started for real, not waited for

        // Hidden files count as absent: neither deleted nor started.
        QFile::remove(marker);
        for (const char* name : {"unins000.exe", "KWPX.exe"}) {
            const QString path = app_.filePath(QString::fromLatin1(name));
            writeFileBytes(path, script, true);
            QString error;
            if (!platform::setDosAttributes(path, {true, false}, &error))
                QSKIP(qPrintable("this file system keeps no DOS attributes: " + error));
        }
        runStartup();
        QVERIFY(QFile::exists(app_.filePath(QStringLiteral("unins000.exe"))));
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marker));
    }

    void versionLabel() {
        serveLink("");
        auto& welcome = WindowRegistry::get<StartupWindow>();
        QCOMPARE(welcome.versionLabel->text(), QStringLiteral("2.0.74"));
        WindowRegistry::flushUnloaded();
        QTRY_VERIFY(!bannerFetchPending());
    }
};

QTEST_MAIN(TestStartupWindow)
#include "test_startupwindow.moc"
