/*
 * Opens every window a user can reach, plus the notice popup, and checks through Qt's
 * accessibility layer that each visible button, line edit and picture label has a non-blank name.
 * It also checks that each non-separator action has text. Each window is opened from the shared
 * row list with a current application folder holding three installed pictures, and every window is
 * unloaded after its row. A last test checks that the main window's large buttons are named by
 * their captions.
 */
#include "access/ui/LoginWindow.h"
#include "access/ui/PasswordWindow.h"
#include "app/EveryWindow.h"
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
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <functional>

// What a screen reader gets from each window: every control it can act on, and every picture
// that stands for something, has a name to speak.
class TestAccessibility : public QObject {
    Q_OBJECT

    static QString accessibleName(QObject* object) {
        // An object without an accessibility interface counts as having no name.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(QAccessible::Name) : QString();
    }

    static QStringList unnamedControls(QWidget* window) {
        QStringList unnamed;
        // Children hidden within the window are skipped, since a screen reader would not reach
        // them.
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(window))
                continue;
            // Labels count only when they show a pixmap.
            const bool actsOrShows =
                qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child) ||
                (qobject_cast<QLabel*>(child) && !qobject_cast<QLabel*>(child)->pixmap().isNull());
            // Each finding is listed by object name and class, so the failure message points at
            // the widget.
            if (actsOrShows && accessibleName(child).trimmed().isEmpty())
                unnamed << child->objectName() + QLatin1Char(' ') +
                               child->metaObject()->className();
        }
        // Actions are checked by their text alone, and separators are exempt.
        for (QAction* action : window->findChildren<QAction*>())
            if (!action->isSeparator() && action->text().isEmpty())
                unnamed << action->objectName();
        return unnamed;
    }

private slots:
    void initTestCase() {
        platform::Config config;
        config.webHost = QStringLiteral("127.0.0.1:9"); // the page request fails at once
        platform::setConfig(config);
    }

    void everyControlHasAName_data() {
        QTest::addColumn<std::function<QWidget*()>>("open");
        addEveryWindowRow(QStringLiteral("Orvalin词库下载成功"));
        QTest::newRow("notice") << std::function<QWidget*()>([] {
            showNotice(QStringLiteral("标题"), QStringLiteral("标题"), QStringLiteral("正文"));
            return &WindowRegistry::get<NoticePopup>();
        });
    }
    void everyControlHasAName() {
        QFETCH(std::function<QWidget*()>, open);
        HubAppFolder app;
        app.makeCurrent();
        // The pictures are installed before the window opens, so labels showing them get pixmaps
        // and are checked.
        for (const char* picture : {"state_safe.jpg", "state_danger.jpg", "ad.gif"})
            QVERIFY(app.installPicture(QLatin1String(picture)));
        QWidget* window = open();
        QVERIFY(window->isVisible());
        const QStringList unnamed = unnamedControls(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // Unloading and flushing lets the next row open its window fresh.
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
    }

    // The captions must reach the screen reader as the buttons' names, each compared exactly.
    void largeButtonsAreNamedByTheirCaptions() {
        HubAppFolder app;
        app.makeCurrent();
        MainWindow& main = WindowRegistry::show<MainWindow>();
        QCOMPARE(accessibleName(main.protectionButton), QStringLiteral("不良信息防护"));
        QCOMPARE(accessibleName(main.keywordsButton), QStringLiteral("词库管理"));
        QCOMPARE(accessibleName(main.updateButton), QStringLiteral("Ardel升级"));
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
