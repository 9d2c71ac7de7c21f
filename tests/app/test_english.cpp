/*
 * Switches the test process to English translations and opens windows, checking that no caption,
 * label, button, menu, action or accessible name contains CJK characters. It also checks that
 * every visible text fits inside its control. initTestCase installs the translations and a config
 * whose web host fails at once. Each everyWindowIsEnglish row provides a factory that opens one
 * window inside a fresh HubAppFolder with the pictures installed, and all windows are unloaded
 * afterwards so the next row builds them anew. Other cases cover the locale-to-language mapping
 * and the English progress and status lines.
 */
#include "access/ui/LoginWindow.h"
#include "access/ui/PasswordWindow.h"
#include "app/EveryWindow.h"
#include "keywords/ui/HistoryWindow.h"
#include "keywords/ui/KeywordWindow.h"
#include "platform/Config.h"
#include "platform/Language.h"
#include "protect/ComponentRepair.h"
#include "protect/ui/ProtectionWindow.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/NoticePopup.h"
#include "shell/ui/StartupWindow.h"
#include "shell/ui/WindowRegistry.h"
#include "support/HubAppFolder.h"
#include "update/ProgressBlockFormatter.h"
#include "update/UpdateTexts.h"
#include "update/ui/AboutWindow.h"
#include "update/ui/AnnouncementWindow.h"
#include "update/ui/DownloadNotification.h"
#include "update/ui/UpdateWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QtTest>

#include <functional>

// The interface in English: the language chosen from the locale and from --lang, and every
// window showing the English translation built into the program, with no Chinese left over.
class TestEnglish : public QObject {
    Q_OBJECT

    static bool hasChinese(const QString& text) {
        // Matches CJK symbols and punctuation, CJK unified ideographs, and halfwidth/fullwidth
        // forms, so fullwidth punctuation left in an English text also counts. It is static so it
        // compiles once.
        static const QRegularExpression chinese(
            QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
        return chinese.match(text).hasMatch();
    }

    // Every text the window shows or speaks, each with where it was found.
    static QStringList chineseTexts(QWidget* window) {
        QStringList found;
        // Collects each offending text as "where: text", so a failure message lists them all at
        // once.
        auto check = [&found](const QString& text, const QString& where) {
            if (hasChinese(text))
                found << where + QStringLiteral(": ") + text;
        };
        check(window->windowTitle(), QStringLiteral("caption"));
        // findChildren is recursive and includes hidden widgets, so texts that are not currently
        // shown are checked too.
        for (QWidget* child : window->findChildren<QWidget*>()) {
            // The object name may be empty, in which case only the class name identifies the
            // widget.
            const QString where = child->objectName() + QLatin1Char(' ') +
                                  QLatin1String(child->metaObject()->className());
            if (auto* label = qobject_cast<QLabel*>(child))
                check(label->text(), where);
            if (auto* button = qobject_cast<QAbstractButton*>(child))
                check(button->text(), where);
            if (auto* menu = qobject_cast<QMenu*>(child))
                check(menu->title(), where);
            // Checks both the name set on the widget and the name the accessibility interface
            // reports. The latter can differ, for example when it is derived from the widget's
            // text.
            check(child->accessibleName(), where + QStringLiteral(" (accessible name)"));
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child))
                check(face->text(QAccessible::Name), where + QStringLiteral(" (spoken)"));
        }
        // Actions are not widgets, so their texts, such as menu items, are collected separately.
        for (QAction* action : window->findChildren<QAction*>())
            check(action->text(), QStringLiteral("action ") + action->objectName());
        return found;
    }

    // Texts wider than their control: a label's lines (or, when it wraps, its height for its
    // width), a button's caption with the room its style takes around it.
    static QStringList cutTexts(QWidget* window) {
        QStringList cut;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            // Only widgets that would show when the window is visible are checked, since a hidden
            // control cannot display a cut text.
            if (!child->isVisibleTo(window))
                continue;
            const QString where = child->objectName() + QLatin1Char(' ') +
                                  QLatin1String(child->metaObject()->className());
            const QFontMetrics metrics = child->fontMetrics();
            if (auto* label = qobject_cast<QLabel*>(child)) {
                // Rich text is skipped because measuring its markup as plain characters would not
                // give its drawn width.
                if (label->text().isEmpty() || Qt::mightBeRichText(label->text()))
                    continue;
                const QRect room = label->contentsRect();
                if (label->wordWrap()) {
                    // For a wrapping label, the height it needs at its contents width is compared
                    // with the height it actually has.
                    if (label->heightForWidth(room.width()) > label->height())
                        cut << where + QStringLiteral(" wraps beyond its height: ") + label->text();
                    continue;
                }
                // Each line split on "\n" or "\r\n" is measured separately. For example, a
                // 130-pixel line in a 120-pixel contents rect is reported as " (130 > 120): ".
                for (const QString& line :
                     label->text().split(QRegularExpression(QStringLiteral("\\r?\\n"))))
                    if (metrics.horizontalAdvance(line) > room.width())
                        cut << where +
                                   QStringLiteral(" (%1 > %2): ")
                                       .arg(metrics.horizontalAdvance(line))
                                       .arg(room.width()) +
                                   line;
            } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
                if (button->text().isEmpty())
                    continue;
                // A push button's style asks for a minimum width that has nothing to do with
                // its text; what the text needs is its width and the button's margins.
                const int needed = qobject_cast<QPushButton*>(button)
                                       ? metrics.horizontalAdvance(button->text()) +
                                             2 * button->style()->pixelMetric(
                                                     QStyle::PM_ButtonMargin, nullptr, button)
                                       : button->minimumSizeHint().width();
                // Other buttons, such as check boxes, use their minimum size hint, which already
                // includes the indicator.
                if (needed > button->width())
                    cut << where + QStringLiteral(" (%1 > %2): ").arg(needed).arg(button->width()) +
                               button->text();
            }
        }
        return cut;
    }

private slots:
    // Any zh locale, including zh_TW and zh_HK, must map to Chinese, and every other locale,
    // including de_DE and C, must map to English.
    void languageFollowsTheLocaleAndTheOption() {
        using platform::Language;
        const struct {
            const char* locale;
            Language language;
        } locales[] = {{"zh_CN", Language::Chinese}, {"zh_TW", Language::Chinese},
                       {"zh_HK", Language::Chinese}, {"en_US", Language::English},
                       {"de_DE", Language::English}, {"C", Language::English}};
        for (const auto& row : locales)
            QVERIFY2(platform::languageForLocale(QLocale(QLatin1String(row.locale))) ==
                         row.language,
                     row.locale);
        // Only the exact lowercase names "zh" and "en" are accepted. The empty string, upper case,
        // a locale name, another language, or a full word all yield no language.
        QCOMPARE(platform::languageFromName(QStringLiteral("zh")), Language::Chinese);
        QCOMPARE(platform::languageFromName(QStringLiteral("en")), Language::English);
        for (const char* other : {"", "EN", "zh_CN", "fr", "chinese"})
            QVERIFY2(!platform::languageFromName(QLatin1String(other)), other);
    }

    // Runs before any data function that follows it, so the window rows below are built with the
    // English translation already installed. If installation fails, the whole test stops.
    void initTestCase() {
        platform::Config config;
        config.webHost = QStringLiteral("127.0.0.1:9"); // the page request fails at once
        platform::setConfig(config);
        QVERIFY(platform::installTranslations(platform::Language::English));
    }

    void everyWindowIsEnglish_data() {
        // The column holds a factory, so each window is created inside the test function after its
        // application folder exists.
        QTest::addColumn<std::function<QWidget*()>>("open");
        QTest::newRow("startup") << std::function<QWidget*()>(
            [] { return &WindowRegistry::show<StartupWindow>(); });
        // This text goes through the installed translation before it is handed over, so the rows
        // added here receive the English version.
        addEveryWindowRow(QCoreApplication::translate("UpdateProcedure", "Orvalin词库下载成功"));
        // The repair popup is opened through showNotice and then fetched back from the registry.
        QTest::newRow("repair popup") << std::function<QWidget*()>([] {
            showNotice(ComponentRepair::doneTitle(), ComponentRepair::doneHeadline(),
                       ComponentRepair::doneBody());
            return &WindowRegistry::get<NoticePopup>();
        });
    }
    void everyWindowIsEnglish() {
        QFETCH(std::function<QWidget*()>, open);
        // Each row gets its own application folder, made current and filled with the three
        // pictures the windows load. A picture that fails to install fails the row.
        HubAppFolder app;
        app.makeCurrent();
        for (const char* picture : {"state_safe.jpg", "state_danger.jpg", "ad.gif"})
            QVERIFY(app.installPicture(QLatin1String(picture)));
        QWidget* window = open();
        const QStringList chinese = chineseTexts(window);
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QStringLiteral("\n"))));
        const QStringList cut = cutTexts(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
        // Unloading and then flushing means the next row creates every window again, rather than
        // reusing one opened here.
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
    }

    // The progress lines are put together in a fixed buffer: the English labels fill it, the
    // numbers still follow them.
    void progressBlockInEnglish() {
        // 512 of 1024 must show as 50.0 %. The three lines are joined with CRLF, and the English
        // labels must not crowd out the numbers.
        ProgressBlockFormatter formatter;
        QCOMPARE(formatter.format(512, 1024, 2048),
                 QStringLiteral("Progress: 50.0 %\r\nDownloaded: 0.5\r\nSpeed: 2"));
        QCOMPARE(UpdateTexts::statusLine(1), QStringLiteral("Status: Connecting to the server..."));
    }
};

QTEST_MAIN(TestEnglish)
#include "test_english.moc"
