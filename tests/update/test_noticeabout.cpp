/*
 * Tests the announcement window and the about window as WindowRegistry shows them, and the free
 * function that turns a fetched page's bytes into text. A local UpdateServer plays the update
 * host. UrlRecorder collects what would be handed to the desktop's browser. The Main destination
 * of Navigator is replaced by a counter, so each trip home can be counted. cleanup unloads and
 * flushes every window and zeroes the counter, so each test starts with no window loaded and
 * nothing counted.
 */
#include "UpdateServer.h"
#include "shell/Navigator.h"
#include "shell/ui/WindowRegistry.h"
#include "support/Recorders.h"
#include "update/PageText.h"
#include "update/ui/AboutWindow.h"
#include "update/ui/AnnouncementWindow.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

namespace {

// "公告：本周更新" in GBK, with a picture and a link on the page's own host.
const QByteArray kGbkPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
    "</head><body><p>\xb9\xab\xb8\xe6\xa3\xba\xb1\xbe\xd6\xdc\xb8\xfc\xd0\xc2</p>"
    "<img src=\"/images/logo.png\" width=\"40\" height=\"20\">"
    "<a href=\"/news/1.htm\">more</a></body></html>";

// The page's full request path, query included; the first notice test counts the GET request lines
// that carry it.
const QString kPagePath = QStringLiteral("/index.php?case=templatetag&act=test&id=5");

// Renders a solid picture at the 40 by 20 size the page's img tag declares, as PNG bytes in
// memory, so the served logo decodes as an image.
QByteArray pngPicture() {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestNoticeAbout : public QObject {
    Q_OBJECT

    int mainShown = 0;

private slots:
    void initTestCase() {
        // Going to the main view only bumps the counter, so a test can check how often a window
        // leads home.
        Navigator::setAction(Destination::Main, [this] { ++mainShown; });
    }

    void cleanup() {
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
        mainShown = 0;
    }

    void decodePage_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QByteArray gbk("\xb9\xab\xb8\xe6"); // 公告
        const QByteArray utf8("\xe5\x85\xac\xe5\x91\x8a");
        // Each expected text keeps the meta tag exactly as written; only the bytes after it are
        // decoded differently.
        QTest::newRow("meta charset utf-8")
            << "<meta charset=\"utf-8\">" + utf8 << "<meta charset=\"utf-8\">公告";
        QTest::newRow("http-equiv gb2312")
            << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=GB2312\">" + gbk
            << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=GB2312\">公告";
        QTest::newRow("meta charset gbk unquoted")
            << "<meta charset=gbk>" + gbk << "<meta charset=gbk>公告";
        // With no charset, valid UTF-8 is read as UTF-8, and the GBK bytes of the next row, which
        // are not valid UTF-8, still come out as the same text.
        QTest::newRow("none, valid UTF-8") << utf8 << "公告";
        QTest::newRow("none, GBK") << gbk << "公告";
        // A charset name the decoder does not know ends the same way as no charset at all.
        QTest::newRow("unknown charset, GBK")
            << "<meta charset=\"x-nothing\">" + gbk << "<meta charset=\"x-nothing\">公告";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void decodePage() {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // The leading :: reaches the free function, which the slot of the same name would
        // otherwise hide.
        QCOMPARE(::decodePage(body), text);
    }

    // Each opening fetches the page again; the page is decoded by its charset, its picture
    // comes from the same host, a link goes to the desktop's browser; back leads home.
    void noticeFetchesAfreshAtEachOpening() {
        UpdateServer s;
        s.serve(QStringLiteral("/index.php"), kGbkPage);
        s.serve(QStringLiteral("/images/logo.png"), pngPicture());
        QVERIFY(s.start());
        UrlRecorder urls;

        // The counts checked below equal the opening number, so the second opening reuses nothing
        // fetched by the first.
        for (int opening = 1; opening <= 2; ++opening) {
            AnnouncementWindow& w = WindowRegistry::show<AnnouncementWindow>();
            QCOMPARE(w.size(), QSize(529, 297));
            // The spy is made after show and still catches the signal, because the page arrives
            // later through the event loop that QTRY_COMPARE runs; its argument is true here and
            // false for the unreachable host below.
            QSignalSpy shown(w.pageView, &PageView::pageShown);
            QTRY_COMPARE(shown.size(), 1);
            QCOMPARE(shown.first().first().toBool(), true);
            QVERIFY(w.pageView->toPlainText().contains(QStringLiteral("公告：本周更新")));
            QTRY_VERIFY(s.server.requestedPaths().count(QStringLiteral("/images/logo.png")) ==
                        opening);
            // The picture is stored under the relative URL as the page writes it, although it was
            // fetched from the server's host.
            QTRY_VERIFY(!w.pageView->document()
                             ->resource(QTextDocument::ImageResource, QUrl("/images/logo.png"))
                             .isNull());

            // Emitting the signal stands in for a click; the relative link is resolved against the
            // page's host before it reaches the recorder.
            emit w.pageView->anchorClicked(QUrl(QStringLiteral("/news/1.htm")));
            QCOMPARE(urls.opened.last(), s.server.url(QStringLiteral("/news/1.htm")));

            // Back counts one more trip home and unloads the window; flushing before the next
            // opening keeps the loop's second show from finding this one.
            QTest::mouseClick(w.backButton, Qt::LeftButton);
            QCOMPARE(mainShown, opening);
            QVERIFY(!WindowRegistry::isLoaded<AnnouncementWindow>());
            WindowRegistry::flushUnloaded();
        }
        // requests() holds the raw request lines; two openings must give exactly two GETs of the
        // page path.
        QCOMPARE(s.server.requests().filter(QStringLiteral("GET ") + kPagePath).size(), 2);
    }

    // Links that are not web addresses are not handed to anything.
    void noticeOpensOnlyWebLinks() {
        UpdateServer s;
        s.serve(QStringLiteral("/index.php"), "<p>x</p>");
        QVERIFY(s.start());
        UrlRecorder urls;
        AnnouncementWindow& w = WindowRegistry::show<AnnouncementWindow>();
        // ftp is refused as well, so a network scheme alone does not make a link openable.
        for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/y"})
            emit w.pageView->anchorClicked(QUrl(QLatin1String(link)));
        QVERIFY(urls.opened.isEmpty());
    }

    void noticeWithHostUnreachable() {
        // Port 1 on the loopback address, where the fetch reaches no server; the window then
        // reports false and shows its own notice text in place of the page.
        UpdateServer::useHost(QStringLiteral("127.0.0.1:1"));
        AnnouncementWindow& w = WindowRegistry::show<AnnouncementWindow>();
        QSignalSpy shown(w.pageView, &PageView::pageShown);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toBool(), false);
        QVERIFY(w.pageView->toPlainText().contains(QStringLiteral("公告页面暂时无法打开")));
    }

    void aboutShowsVersionAndSite() {
        UpdateServer::useHost(QStringLiteral("www.example.test"));
        AboutWindow& w = WindowRegistry::show<AboutWindow>();
        QCOMPARE(w.size(), QSize(399, 230));
        QCOMPARE(w.versionLabel->text(), QStringLiteral("2.0"));
        QCOMPARE(w.siteLink->text(), QStringLiteral("官方网站 http://www.example.test/"));
        // The credit lines are joined with CR LF.
        QCOMPARE(w.creditsLabel->text(),
                 QStringLiteral("引擎构架：Halv Engine\r\n引擎语言：CHS\r\n主界面UI：ACTSKIN 4.0"));
    }

    // The link opens the site and leaves the window, which still closes itself after three
    // seconds; clicks on the other labels do nothing.
    void aboutClosesItselfAfterALinkClick() {
        UpdateServer::useHost(QStringLiteral("www.example.test"));
        UrlRecorder urls;
        QElapsedTimer opened;
        opened.start();
        AboutWindow& w = WindowRegistry::show<AboutWindow>();
        // Only the site link reaches the recorder, with the same URL the label shows.
        QTest::mouseClick(w.siteLink, Qt::LeftButton);
        QCOMPARE(urls.opened, QStringList{QStringLiteral("http://www.example.test/")});
        QTest::mouseClick(w.versionLabel, Qt::LeftButton);
        QTest::mouseClick(w.creditsLabel, Qt::LeftButton);
        QVERIFY(WindowRegistry::isLoaded<AboutWindow>());
        QCOMPARE(mainShown, 0);
        // Ten seconds leaves room for the three-second timer on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!WindowRegistry::isLoaded<AboutWindow>(), 10000);
        // Closed by its timer, not by the clicks (a coarse timer may fire up to 5 % early).
        QVERIFY(opened.elapsed() >= AboutWindow::closeAfterMs * 9 / 10);
        // The timed close leads home once, where the link click did not.
        QCOMPARE(mainShown, 1);
    }

    void aboutClosesOnABackgroundClick() {
        AboutWindow& w = WindowRegistry::show<AboutWindow>();
        // The click at (30, 200) lands inside the 399 by 230 window; the checks right after it do
        // not wait, so the window closes and leads home at once.
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(30, 200));
        QVERIFY(!WindowRegistry::isLoaded<AboutWindow>());
        QCOMPARE(mainShown, 1);
    }
};

// QTEST_MAIN creates a GUI application, which the widgets need; the other two test files use the
// GUI-less one.
QTEST_MAIN(TestNoticeAbout)
#include "test_noticeabout.moc"
