#include "UpdateServer.h"
#include "shell/Navigator.h"
#include "shell/ui/NoticePopup.h"
#include "shell/ui/WindowRegistry.h"
#include "support/Recorders.h"
#include "support/SignifyKeys.h"
#include "update/NotificationPlacement.h"
#include "update/ui/DownloadNotification.h"
#include "update/ui/UpdateWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QtTest>

// The update window driving a real run against a real server, and the notification it shows.
class TestUpdateWindow : public QObject {
    Q_OBJECT

    int mainShown = 0;

    // The status lines the window showed as each event arrived, and the progress block it
    // shows for each report (the label itself takes the latest report once per turn of the
    // event loop).
    struct LiveTexts {
        QStringList statusLines;
        QStringList progressBlocks;
        QStringList progressUrls;
        ProgressBlockFormatter formatter;
        explicit LiveTexts(UpdateWindow& w) {
            // Connected after the window's own handlers, so the labels already show the event.
            QObject::connect(w.downloader, &Downloader::statusChanged,
                             [this, &w] { statusLines << w.statusLabel->text(); });
            QObject::connect(w.downloader, &Downloader::progressed,
                             [this](const QString& url, int received, int size, int speed) {
                                 progressBlocks << formatter.format(received, size, speed);
                                 progressUrls << url;
                             });
        }
    };

private slots:
    void initTestCase() {
        Navigator::setAction(Destination::Main, [this] { ++mainShown; });
    }

    void cleanup() {
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
        mainShown = 0;
    }

    void loadShowsInstalledVersions() {
        UpdateServer s;
        platform::setAppDir(s.app.path());
        writeFileBytes(s.appFile(QStringLiteral("programversion.lst")), "2.00\r\n0074\r\n");
        UpdateWindow& w = WindowRegistry::show<UpdateWindow>();
        QCOMPARE(w.size(), QSize(401, 167));
        QCOMPARE(w.installedProgramLabel->text(), QStringLiteral("Orvalin程序版本：2.000074"));
        QCOMPARE(w.installedDatabaseLabel->text(), QStringLiteral("词库版本："));
        QCOMPARE(w.serverProgramLabel->text(), QString());
        QCOMPARE(w.statusLabel->text(), QStringLiteral("连接状态："));
        QCOMPARE(w.progressLabel->text(), QStringLiteral("准备："));
    }

    // A whole run from the start button: live texts, the important notice, the server's
    // versions, both programs started, the notification with the last message. A second run
    // in the same window shows the versions afresh.
    void runFromTheWindow() {
        UpdateServer s;
        s.layOut("2.00.0100\r\n", "2026.12.12\r\n", "\xc7\xeb\xc1\xa2\xbc\xb4\xc9\xfd\xbc\xb6");
        s.install("2.00.0074\r\n", "2026.12.01\r\n");
        QVERIFY(s.start());
        UpdateWindow& w = WindowRegistry::show<UpdateWindow>();
        w.downloader->setClock([] { return 100.0; }); // every chunk within the first second
        LiveTexts live(w);
        QTest::mouseClick(w.startButton, Qt::LeftButton);

        QCOMPARE(live.statusLines.mid(0, 4),
                 (QStringList{"连接状态： 连接服务器...", "连接状态： 发送请求...",
                              "连接状态： 获取远程文件信息...", "连接状态： 下载数据..."}));
        QCOMPARE(live.statusLines.last(), QStringLiteral("连接状态： 下载完成"));
        QCOMPARE(w.statusLabel->text(), QStringLiteral("连接状态： 下载完成"));
        // The setup package (3000 bytes) arrives in six chunks.
        const int first =
            live.progressUrls.indexOf(s.server.url(QStringLiteral("/tessalsetup.exe")));
        QVERIFY(first >= 0);
        QCOMPARE(live.progressBlocks.at(first),
                 QStringLiteral("下载进度： 17.0 %\r\n下载大小： 0.5\r\n下载速度： 1.0009765625"));
        QVERIFY(live.progressBlocks.at(first + 5).startsWith(
            QStringLiteral("下载进度： 100.0 %\r\n下载大小： 2.9296875\r\n")));
        QTRY_COMPARE(w.progressLabel->text(), live.progressBlocks.last());

        QCOMPARE(w.importantUpdateLabel->text(), QStringLiteral("请立即升级"));
        NoticePopup& popup = WindowRegistry::get<NoticePopup>();
        QCOMPARE(popup.headlineLabel->text(), QStringLiteral("Orvalin有重大更新"));
        QCOMPARE(popup.bodyLabel->text(), QStringLiteral("请立即升级"));
        // The notice stays clear of the window, whose buttons stop the run it announces.
        QVERIFY(!popup.frameGeometry().intersects(w.frameGeometry()));
        QCOMPARE(w.serverProgramLabel->text(), QStringLiteral("Orvalin主程序版本：2.00.0100"));
        QCOMPARE(w.serverDatabaseLabel->text(), QStringLiteral("黑名单网址数据库版本：2026.12.12"));
        QTRY_VERIFY(s.ran(QStringLiteral("ProgramNew.exe")));
        QTRY_VERIFY(s.ran(QStringLiteral("keyword.exe")));
        QVERIFY(WindowRegistry::isLoaded<DownloadNotification>());
        QCOMPARE(WindowRegistry::get<DownloadNotification>().messageLabel->text(),
                 QStringLiteral("Orvalin词库下载成功"));

        s.serve(QStringLiteral("/update/tessal/programversion.lst"), "2.00.0200");
        QTest::mouseClick(w.startButton, Qt::LeftButton);
        QCOMPARE(w.serverProgramLabel->text(), QStringLiteral("Orvalin主程序版本：2.00.0200"));
        QCOMPARE(w.serverDatabaseLabel->text(), QStringLiteral("黑名单网址数据库版本：2026.12.12"));
    }

    // Reports arriving in a burst reach the label once, as the latest of them; a window
    // closed with a report still pending goes quietly.
    void progressBlockShowsTheLatestReport() {
        UpdateServer s;
        platform::setAppDir(s.app.path());
        UpdateWindow& w = WindowRegistry::show<UpdateWindow>();
        const QString url = QStringLiteral("http://127.0.0.1:9/setup.exe");
        for (int received = 512; received <= 2048; received += 512)
            emit w.downloader->progressed(url, received, 3000, 2048);
        QCOMPARE(w.progressLabel->text(), QStringLiteral("准备："));
        QTRY_COMPARE(w.progressLabel->text(),
                     QStringLiteral("下载进度： 68.0 %\r\n下载大小： 2\r\n下载速度： 2"));

        emit w.downloader->progressed(url, 2560, 3000, 2048);
        QPointer<UpdateWindow> window(&w);
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
        QVERIFY(!window);
        QTest::qWait(200); // past the moment the pending report was due
    }

    void noAnnouncedSizeShowsNoPercent() {
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.01");
        s.install("2.00.0074", "2026.12.01");
        QVERIFY(s.start());
        UpdateWindow& w = WindowRegistry::show<UpdateWindow>();
        UpdateAddresses addresses = UpdateAddresses::fromConfig(platform::config());
        addresses.mainProgram = s.server.url(QStringLiteral("/_/nolength/3000"));
        w.procedure().setAddresses(addresses);
        LiveTexts live(w);
        QTest::mouseClick(w.startButton, Qt::LeftButton);
        const int first = live.progressUrls.indexOf(addresses.mainProgram);
        QVERIFY(first >= 0);
        QCOMPARE(live.progressUrls.count(addresses.mainProgram), 6);
        for (int i = first; i < first + 6; ++i)
            QVERIFY2(live.progressBlocks.at(i).startsWith(QStringLiteral("下载进度： 0.0 %\r\n")),
                     qPrintable(live.progressBlocks.at(i)));
        QVERIFY(live.progressBlocks.at(first + 5).contains(QStringLiteral("下载大小： 2.9296875")));
    }

    // "停止更新" ends the whole run: the program under way is neither announced nor started,
    // the database installer after it is not fetched, and the status line says the update
    // was stopped.
    void stopButtonEndsTheRun() {
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.12");
        s.install("2.00.0074", "2026.12.01");
        QVERIFY(s.start());
        UpdateWindow& w = WindowRegistry::show<UpdateWindow>();
        UpdateAddresses addresses = UpdateAddresses::fromConfig(platform::config());
        addresses.mainProgram = s.server.url(QStringLiteral("/_/slow/20000?chunk=512&delay_ms=20"));
        w.procedure().setAddresses(addresses);
        LiveTexts live(w);
        bool stopped = false;
        connect(w.downloader, &Downloader::progressed, [&](const QString& url, int received) {
            if (url == addresses.mainProgram && received >= 1024 && !stopped) {
                stopped = true;
                QTest::mouseClick(w.stopButton, Qt::LeftButton);
            }
        });
        QTest::mouseClick(w.startButton, Qt::LeftButton);

        QVERIFY(stopped);
        QVERIFY(live.statusLines.contains(QStringLiteral("连接状态： 停止下载")));
        QCOMPARE(w.statusLabel->text(), QStringLiteral("连接状态： 更新被中止"));
        QVERIFY(live.progressUrls.count(addresses.mainProgram) < 20000 / 512);
        QVERIFY(!s.fetched().contains(QStringLiteral("/tessal/keyword.exe")));
        QVERIFY(!QFile::exists(s.appFile(QStringLiteral("ProgramNew.exe"))));
        QCOMPARE(WindowRegistry::get<DownloadNotification>().messageLabel->text(),
                 QStringLiteral("Orvalin服务器版本获取成功"));
        QTest::qWait(300); // a started program would have left its mark by now
        QVERIFY(!s.ran(QStringLiteral("ProgramNew.exe")));
        QVERIFY(!s.ran(QStringLiteral("keyword.exe")));
    }

    // A failed transfer is told on the status line, never "下载完成": with the servers out of
    // reach the window ends saying the lists could not be fetched; with the new program
    // missing on the server, it ends saying so. Nothing failed is announced.
    void failedTransfersAreTold() {
        UpdateServer s;
        UpdateServer::useHost(QStringLiteral("127.0.0.1:1")); // nothing listens there
        platform::setAppDir(s.app.path());
        s.install("2.00.0074", "2026.12.01");
        UpdateWindow& w = WindowRegistry::show<UpdateWindow>();
        QTest::mouseClick(w.startButton, Qt::LeftButton);
        QCOMPARE(w.statusLabel->text(),
                 QStringLiteral("链接状态：更新列表下载失败：无法连接服务器"));
        QVERIFY(!WindowRegistry::isLoaded<DownloadNotification>());

        s.layOut("2.00.0100", "2026.12.01");
        s.withdraw(QStringLiteral("/tessal/ProgramNew.exe"));
        QVERIFY(s.start());
        w.procedure().setAddresses(UpdateAddresses::fromConfig(platform::config()));
        QTest::mouseClick(w.startButton, Qt::LeftButton);
        QCOMPARE(w.statusLabel->text(), QStringLiteral("连接状态： 下载失败：服务器上没有该文件"));
        QCOMPARE(WindowRegistry::get<DownloadNotification>().messageLabel->text(),
                 QStringLiteral("Orvalin服务器版本获取成功"));
        QVERIFY(!s.ran(QStringLiteral("ProgramNew.exe")));
    }

    // A program whose signature fails is named in a box and on the status line; the other,
    // signed, is started.
    void failedSignatureIsToldByName() {
        SignifyKeys keys;
        QVERIFY2(keys.isValid(), qPrintable(keys.error()));
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.12");
        s.install("2.00.0074", "2026.12.01");
        const QByteArray program = fileBytes(s.tree.path() + QStringLiteral("/tessal/keyword.exe"));
        s.serve(QStringLiteral("/tessal/ProgramNew.exe.sig"), keys.sign(program));
        s.serve(QStringLiteral("/tessal/keyword.exe.sig"), keys.sign("something else"));
        QVERIFY(s.start());
        platform::Config config = platform::config();
        config.updatePublicKey = QString::fromLatin1(keys.publicKeyLine());
        platform::setConfig(config);
        MessageBoxRecorder boxes;
        UpdateWindow& w = WindowRegistry::show<UpdateWindow>();
        LiveTexts live(w);
        QTest::mouseClick(w.startButton, Qt::LeftButton);

        QCOMPARE(boxes.texts(),
                 QStringList{"文件“keyword.exe”的签名无法验证：它没有被安装，也没有被启动。"});
        QCOMPARE(live.statusLines.last(), QStringLiteral("连接状态： 文件签名无法验证"));
        QTRY_VERIFY(s.ran(QStringLiteral("ProgramNew.exe")));
        QVERIFY(!QFile::exists(s.appFile(QStringLiteral("keyword.exe"))));
        QVERIFY(!s.ran(QStringLiteral("keyword.exe")));
    }

    // "返回主界面" in the middle of a run: the main window comes at once, the transfer stops,
    // nothing more is fetched or started, a second "开始更新" meanwhile does nothing, and the
    // window is destroyed once the run has unwound.
    void backDuringRun() {
        UpdateServer s;
        s.layOut("2.00.0100", "2026.12.12");
        s.install("2.00.0074", "2026.12.01");
        QVERIFY(s.start());
        UpdateWindow& w = WindowRegistry::show<UpdateWindow>();
        QPointer<UpdateWindow> window(&w);
        UpdateAddresses addresses = UpdateAddresses::fromConfig(platform::config());
        addresses.keywordList = s.server.url(QStringLiteral("/_/slow/20000?chunk=512&delay_ms=20"));
        w.procedure().setAddresses(addresses);
        bool checked = false;
        connect(w.downloader, &Downloader::progressed, [&](const QString& url, int received) {
            if (url != addresses.keywordList || received < 1024 || checked)
                return;
            checked = true;
            QTest::mouseClick(w.startButton, Qt::LeftButton); // ignored: a run is in progress
            QTest::mouseClick(w.backButton, Qt::LeftButton);
            QCOMPARE(mainShown, 1);
            QVERIFY(!w.isVisible());
            QVERIFY(!WindowRegistry::isLoaded<UpdateWindow>());
        });
        QTest::mouseClick(w.startButton, Qt::LeftButton);

        QVERIFY(checked);
        QCOMPARE(s.fetched(), QStringList{QStringLiteral("/tessal/importantinfo.lst")});
        QVERIFY(!QFile::exists(s.appFile(QStringLiteral("webkeywordversion.lst"))));
        QVERIFY(!QFile::exists(s.appFile(QStringLiteral("ProgramNew.exe"))));
        QVERIFY(!WindowRegistry::isLoaded<DownloadNotification>());
        QTRY_VERIFY(window.isNull());
    }

    void placement_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1920, 1080);
        QTest::newRow("panel at the bottom")
            << screen << QRect(0, 0, 1920, 1040) << QPoint(1800, 928);
        QTest::newRow("panel at the top")
            << screen << QRect(0, 40, 1920, 1040) << QPoint(1800, 968);
        QTest::newRow("panel on the left")
            << screen << QRect(60, 0, 1860, 1080) << QPoint(1800, 968);
        QTest::newRow("panel on the right")
            << screen << QRect(0, 0, 1860, 1080) << QPoint(1800, 968);
        QTest::newRow("no panel") << screen << screen << QPoint(1800, 968);
        QTest::newRow("second screen")
            << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, 1280, 1000) << QPoint(3080, 888);
    }
    void placement() {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        QCOMPARE(notificationPosition(screen, available, QSize(120, 112)), topLeft);
    }

    // The rows painted (alpha above zero) from the top of a grabbed frame: the first
    // painted row, and whether every row from it to the bottom is painted across the width.
    static int firstPaintedRow(const QImage& frame) {
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (qAlpha(frame.pixel(x, y)) != 0)
                    return y;
        return frame.height();
    }
    static QImage grabFrame(DownloadNotification& n) {
        return n.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // What the screen holds for the window: its backing store, not a fresh rendering.
    static QImage onScreen(DownloadNotification& n) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return n.screen()->grabWindow(n.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Opens in the corner of the real screen, unrolls 20 rows a tick from its bottom edge
    // (21 rows after the first tick, all of it at the sixth), painting nothing above the
    // uncovered part and the picture opaque in it, then counts its display time.
    void unrollsFromTheBottom() {
        showDownloadNotification(QStringLiteral("甲"));
        DownloadNotification& n = WindowRegistry::get<DownloadNotification>();
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(n.pos(), notificationPosition(screen->geometry(), screen->availableGeometry(),
                                               QSize(120, 112)));
        QVERIFY(n.isVisible());
        QVERIFY(n.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(n.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(n.unrollTimer->isActive());
        n.unrollTimer->stop(); // ticks by hand from here
        QCOMPARE(firstPaintedRow(grabFrame(n)), 111);
        QList<int> tops;
        for (int tick = 0; tick < 6; ++tick) {
            n.onUnrollTick();
            const QImage frame = grabFrame(n);
            tops << firstPaintedRow(frame);
            for (int y = tops.last(); y < frame.height(); y += 7)
                for (int x = 0; x < frame.width(); x += 7)
                    QCOMPARE(qAlpha(frame.pixel(x, y)), 255);
        }
        QCOMPARE(tops, (QList<int>{91, 71, 51, 31, 11, 0}));
        QCOMPARE(n.visibleTop(), 0);
        QVERIFY(n.displayTimer->isActive());
    }

    // A message arriving while the notice unrolls: once it is uncovered, the screen shows
    // exactly what a notice holding only the new message shows, and that differs from the
    // first message's picture where the text is.
    void newMessageWhileUnrollingReachesTheScreen() {
        showDownloadNotification(QStringLiteral("甲甲甲甲甲甲"));
        DownloadNotification& n = WindowRegistry::get<DownloadNotification>();
        QVERIFY(QTest::qWaitForWindowExposed(&n));
        n.unrollTimer->stop();
        for (int tick = 0; tick < 3; ++tick) {
            n.onUnrollTick();
            onScreen(n);
        }
        showDownloadNotification(QStringLiteral("乙"));
        onScreen(n);
        for (int tick = 0; tick < 3; ++tick) {
            n.onUnrollTick();
            onScreen(n);
        }
        QCOMPARE(n.visibleTop(), 0);
        const QImage screenNow = onScreen(n);
        const QImage current = grabFrame(n).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screenNow.size(), current.size());
        QCOMPARE(screenNow, current);
        // ... and that is the new text: neither the first message nor no text at all.
        const QRect text = n.messageLabel->geometry();
        for (const QString& other : {QStringLiteral("甲甲甲甲甲甲"), QString()}) {
            n.setMessage(other);
            QVERIFY(grabFrame(n).convertToFormat(QImage::Format_RGB32).copy(text) !=
                    current.copy(text));
        }
    }

    // A second message while the first is on screen replaces it and keeps the first one's
    // timing; after the ten ticks the notice fades out in 25 painted steps (alpha 255 down to
    // 15) and goes; the next message opens a fresh one that unrolls again and counts from zero.
    void secondMessageThenFreshShowing() {
        showDownloadNotification(QStringLiteral("甲"));
        QPointer<DownloadNotification> first = &WindowRegistry::get<DownloadNotification>();
        QTRY_VERIFY(first->displayTimer->isActive());
        first->displayTimer->stop(); // ticks by hand from here
        for (int i = 0; i < 4; ++i)
            first->onDisplayTick();
        showDownloadNotification(QStringLiteral("乙"));
        QCOMPARE(&WindowRegistry::get<DownloadNotification>(), first.data());
        QCOMPARE(first->messageLabel->text(), QStringLiteral("乙"));
        QCOMPARE(first->ticksShown(), 4);
        QVERIFY(!first->unrollTimer->isActive());
        QCOMPARE(firstPaintedRow(grabFrame(*first)), 0);

        // The alpha painted in the white field after each fade step.
        QList<int> alphas;
        connect(first->fadeTimer, &QTimer::timeout,
                [&] { alphas << qAlpha(grabFrame(*first).pixel(60, 100)); });
        for (int i = 4; i < DownloadNotification::displayTicks; ++i)
            first->onDisplayTick();
        QVERIFY(first->isFading());
        QTRY_VERIFY(!WindowRegistry::isLoaded<DownloadNotification>());
        QCOMPARE(alphas.size(), 25);
        for (int i = 0; i < alphas.size(); ++i)
            QVERIFY2(qAbs(alphas[i] - (255 - 10 * i)) <= 1, qPrintable(QString::number(i)));
        WindowRegistry::flushUnloaded();
        QVERIFY(first.isNull());

        showDownloadNotification(QStringLiteral("丙"));
        DownloadNotification& fresh = WindowRegistry::get<DownloadNotification>();
        QCOMPARE(fresh.messageLabel->text(), QStringLiteral("丙"));
        QCOMPARE(fresh.ticksShown(), 0);
        QVERIFY(fresh.unrollTimer->isActive());
        QCOMPARE(fresh.paintedAlpha(), 255);
        QVERIFY(firstPaintedRow(grabFrame(fresh)) > 0);
    }

    // A message arriving while the notice fades brings it back for its full time.
    void messageDuringFade() {
        showDownloadNotification(QStringLiteral("甲"));
        DownloadNotification& n = WindowRegistry::get<DownloadNotification>();
        QTRY_VERIFY(n.displayTimer->isActive());
        for (int i = 0; i < DownloadNotification::displayTicks; ++i)
            n.onDisplayTick();
        QTRY_VERIFY(n.paintedAlpha() < 230);
        showDownloadNotification(QStringLiteral("乙"));
        QVERIFY(!n.isFading());
        QCOMPARE(qAlpha(grabFrame(n).pixel(60, 100)), 255);
        QCOMPARE(n.ticksShown(), 0);
        QVERIFY(n.displayTimer->isActive());
        QCOMPARE(n.messageLabel->text(), QStringLiteral("乙"));
    }
};

QTEST_MAIN(TestUpdateWindow)
#include "test_updatewindow.moc"
