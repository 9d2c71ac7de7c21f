/*
 * Opens each of the program's windows under a dark palette, both with a skin and without one, and
 * checks two things. No visible text control may fall below 4.5:1 contrast, and each window's icon
 * must offer 16, 48 and 256 pixel sizes. Contrast is measured by grabbing the window twice, once
 * with a control's text and once with it blanked, and comparing the pixels that differ. Each row
 * creates a fresh HubAppFolder and installs pictures, opens its window through a stored opener,
 * then unloads every window before asserting.
 */
#include "access/ui/LoginWindow.h"
#include "access/ui/PasswordWindow.h"
#include "keywords/ui/HistoryWindow.h"
#include "keywords/ui/KeywordWindow.h"
#include "platform/Config.h"
#include "protect/ui/ProtectionWindow.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/NoticePopup.h"
#include "shell/ui/WindowRegistry.h"
#include "support/HubAppFolder.h"
#include "update/ui/AboutWindow.h"
#include "update/ui/AnnouncementWindow.h"
#include "update/ui/DownloadNotification.h"
#include "update/ui/UpdateWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include <functional>

// Every window stays readable when the desktop runs a dark theme: no text may fall under a
// contrast of 4.5:1 against what is painted behind it. And every window carries the icon.
class TestTheme : public QObject {
    Q_OBJECT

    static double luminance(QRgb c) {
        // Linearises one sRGB channel: 0 gives 0 and 255 gives 1.0, and values at or below 0.03928
        // use the straight 12.92 segment.
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        // Relative luminance, weighted toward green; white is 1.0 and black is 0.
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    }
    static double contrast(QRgb a, QRgb b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        // The larger luminance always goes on top, so the ratio is at least 1: identical colours
        // give 1, and white on black gives 1.05 / 0.05 = 21.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    // The window as the screen shows it (its backing store, after any pending repaint).
    static QImage snapshot(QWidget* window) {
        // Posted events are delivered and the event loop is run once, so a repaint triggered by a
        // property change reaches the backing store before the grab.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return window->screen()
            ->grabWindow(window->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The text's contrast: the window painted with and without the control's text; where the
    // two differ is the text, and its best contrast against the same pixel without text is
    // the contrast of the text's full ink against its background.
    static double textContrast(QWidget* window, QWidget* control, const char* property) {
        const QString text = control->property(property).toString();
        const QImage with = snapshot(window);
        // The text is blanked for the second grab and restored straight away, leaving the window
        // as it was found before the scan.
        control->setProperty(property, QString());
        const QImage without = snapshot(window);
        control->setProperty(property, text);
        // The control's rectangle is clipped to the window, so pixels outside the grabbed image
        // are never read.
        const QRect area = QRect(control->mapTo(window, QPoint(0, 0)), control->size())
                               .intersected(window->rect());
        // best stays 0 when no pixel differs, for example when the text is clipped away; the
        // caller treats 0 as not measurable.
        double best = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    best = std::max(best, contrast(with.pixel(x, y), without.pixel(x, y)));
        return best;
    }

    static QStringList unreadableTexts(QWidget* window) {
        QStringList low;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // isVisibleTo skips controls hidden themselves or under a hidden ancestor, measured
            // relative to this window.
            if (!control->isVisibleTo(window))
                continue;
            const char* property = nullptr;
            // Labels that show a pixmap are skipped. Labels, buttons and line edits are measured
            // through "text", and group boxes through "title".
            if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull())
                property = "text";
            else if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control))
                property = "text";
            else if (qobject_cast<QGroupBox*>(control))
                property = "title";
            // Blank text draws nothing, so there would be no pixels to compare.
            if (!property || control->property(property).toString().trimmed().isEmpty())
                continue;
            const double ratio = textContrast(window, control, property);
            // A ratio of 0 means nothing changed, so unmeasurable controls are not reported. Each
            // entry reads like QLabel name "first 20 chars": 3.20:1.
            if (ratio > 0 && ratio < 4.5)
                low << QStringLiteral("%1 %2 \"%3\": %4:1")
                           .arg(control->metaObject()->className(), control->objectName(),
                                control->property(property).toString().left(20))
                           .arg(ratio, 0, 'f', 2);
        }
        return low;
    }

    // The folder is made current before the pictures and the optional skin are installed. A
    // failing QVERIFY here only returns from this helper: the row is marked failed, but the caller
    // carries on.
    static void openWithPictures(bool skinned, HubAppFolder& app) {
        app.makeCurrent();
        for (const char* picture : {"state_safe.jpg", "state_danger.jpg", "ad.gif"})
            QVERIFY(app.installPicture(QLatin1String(picture)));
        if (skinned)
            QVERIFY(app.installSkin());
    }

private slots:
    void initTestCase() {
        platform::Config config;
        config.webHost = QStringLiteral("127.0.0.1:9"); // the page request fails at once
        platform::setConfig(config);
        // A dark desktop theme: light text on dark surfaces in every role.
        QPalette dark;
        // Ink 0xEE has about 11.4:1 contrast against the 0x30 surface and 13.4:1 against the 0x24
        // field, so the palette's own pairs clear the 4.5 threshold.
        const QColor surface(0x30, 0x30, 0x30), field(0x24, 0x24, 0x24), ink(0xee, 0xee, 0xee);
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::Mid, QPalette::Dark,
                          QPalette::AlternateBase, QPalette::ToolTipBase})
            dark.setColor(role, surface);
        dark.setColor(QPalette::Base, field);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                          QPalette::BrightText, QPalette::ToolTipText, QPalette::PlaceholderText})
            dark.setColor(role, ink);
        dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
        dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
        QApplication::setPalette(dark);
    }

    void everyTextIsReadable_data() {
        QTest::addColumn<bool>("skinned");
        QTest::addColumn<std::function<QWidget*()>>("open");
        // Each opener returns the window to inspect. Most windows come from WindowRegistry::show;
        // the two popups are raised by their free functions and then fetched with get.
        const QList<std::pair<const char*, std::function<QWidget*()>>> windows = {
            {"main", [] { return &WindowRegistry::show<MainWindow>(); }},
            {"login", [] { return &WindowRegistry::show<LoginWindow>(); }},
            {"password", [] { return &WindowRegistry::show<PasswordWindow>(); }},
            {"protection", [] { return &WindowRegistry::show<ProtectionWindow>(); }},
            {"keywords", [] { return &WindowRegistry::show<KeywordWindow>(); }},
            {"history", [] { return &WindowRegistry::show<HistoryWindow>(); }},
            {"update", [] { return &WindowRegistry::show<UpdateWindow>(); }},
            {"download notification",
             [] {
                 showDownloadNotification(QStringLiteral("Orvalin词库下载成功"));
                 auto* n = &WindowRegistry::get<DownloadNotification>();
                 // The unroll timer is stopped and stepped by hand until visibleTop reaches 0, so
                 // the notification is grabbed fully unrolled rather than mid-animation.
                 n->unrollTimer->stop();
                 while (n->visibleTop() > 0)
                     n->onUnrollTick();
                 return n;
             }},
            {"announcement", [] { return &WindowRegistry::show<AnnouncementWindow>(); }},
            {"about", [] { return &WindowRegistry::show<AboutWindow>(); }},
            {"notice",
             [] {
                 showNotice(QStringLiteral("标题"), QStringLiteral("标题"), QStringLiteral("正文"));
                 return &WindowRegistry::get<NoticePopup>();
             }},
        };
        // The 11 windows each give two rows, 22 in all: skinned rows use the plain name, and
        // unskinned rows add " without skin".
        for (const bool skinned : {true, false})
            for (const auto& [name, open] : windows)
                QTest::addRow("%s%s", name, skinned ? "" : " without skin") << skinned << open;
    }
    void everyTextIsReadable() {
        QFETCH(bool, skinned);
        QFETCH(std::function<QWidget*()>, open);
        HubAppFolder app;
        openWithPictures(skinned, app);
        QWidget* window = open();
        // An unshown window would grab nothing meaningful, so visibility is required before any
        // text is measured.
        QVERIFY(window->isVisible());
        const QStringList low = unreadableTexts(window);
        // Windows are unloaded and flushed before the final verify, so the next row starts with
        // none open even when this row fails.
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
        QVERIFY2(low.isEmpty(), qPrintable(low.join(QStringLiteral("; "))));
    }

    // Task bars and window switchers show the program's icon for every window, in the
    // sizes they ask for.
    void everyWindowCarriesTheIcon_data() { everyTextIsReadable_data(); }
    void everyWindowCarriesTheIcon() {
        QFETCH(bool, skinned);
        QFETCH(std::function<QWidget*()>, open);
        HubAppFolder app;
        openWithPictures(skinned, app);
        QWidget* window = open();
        // A window without a native handle yields an empty icon, which then fails all three size
        // checks.
        const QIcon icon = window->windowHandle() ? window->windowHandle()->icon() : QIcon();
        const QList<QSize> sizes = icon.availableSizes();
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
        // availableSizes must list each of these exact sizes; a nearby size does not count.
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(48, 48)));
        QVERIFY(sizes.contains(QSize(256, 256)));
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
