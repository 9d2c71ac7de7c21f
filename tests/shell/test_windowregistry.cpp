#include "shell/ui/NoticePopup.h"
#include "shell/ui/WindowRegistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct LoadCounter : AppWindow {
    static inline int loads = 0;
    static inline int unloads = 0;
    void onLoad() override { ++loads; }
    void onUnload() override { ++unloads; }
};

struct Bystander : AppWindow {};

struct SelfUnloading : AppWindow {
    void onLoad() override { unload(); }
};

} // namespace

class TestWindowRegistry : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
    }

    void touchLoadsOnceWithoutShowing() {
        LoadCounter::loads = 0;
        auto& first = WindowRegistry::get<LoadCounter>();
        auto& second = WindowRegistry::get<LoadCounter>();
        QCOMPARE(&first, &second);
        QCOMPARE(LoadCounter::loads, 1);
        QVERIFY(!first.isVisible());
        WindowRegistry::show<LoadCounter>();
        QVERIFY(first.isVisible());
        QCOMPARE(LoadCounter::loads, 1);
    }

    void unloadDestroysAndNextTouchLoadsAfresh() {
        LoadCounter::loads = 0;
        LoadCounter::unloads = 0;
        QPointer<LoadCounter> first = &WindowRegistry::get<LoadCounter>();
        WindowRegistry::unload<LoadCounter>();
        QVERIFY(!WindowRegistry::isLoaded<LoadCounter>());
        QCOMPARE(LoadCounter::unloads, 1);
        WindowRegistry::flushUnloaded();
        QVERIFY(first.isNull());
        WindowRegistry::get<LoadCounter>();
        QCOMPARE(LoadCounter::loads, 2);
    }

    void closingFromTitleBarUnloads() {
        auto& form = WindowRegistry::show<LoadCounter>();
        form.close();
        QVERIFY(!WindowRegistry::isLoaded<LoadCounter>());
    }

    void windowMayUnloadItselfWhileLoading() {
        WindowRegistry::get<SelfUnloading>();
        QVERIFY(!WindowRegistry::isLoaded<SelfUnloading>());
        QCOMPARE(WindowRegistry::loadedCount(), 0);
    }

    void unloadDuringLongOperationHidesAtOnceAndDestroysAfterIt() {
        QPointer<LoadCounter> window = &WindowRegistry::show<LoadCounter>();
        {
            WindowRegistry::LongOperation outer(*window);
            {
                WindowRegistry::LongOperation inner(*window);
                window->unload();
                QVERIFY(!WindowRegistry::isLoaded<LoadCounter>());
                QVERIFY(!window->isVisible());
            }
            WindowRegistry::flushUnloaded();
            QVERIFY(window); // the outer operation may still report to it
            // A touch meanwhile loads a fresh window; the old one is not reused.
            QVERIFY(&WindowRegistry::get<LoadCounter>() != window.data());
            QVERIFY(WindowRegistry::LongOperation::anyRunning());
        }
        QVERIFY(!WindowRegistry::LongOperation::anyRunning());
        WindowRegistry::flushUnloaded();
        QVERIFY(window.isNull());
    }

    void unloadWaitsOnlyForTheWindowsOwnOperations() {
        QPointer<LoadCounter> busy = &WindowRegistry::show<LoadCounter>();
        QPointer<Bystander> bystander = &WindowRegistry::show<Bystander>();
        {
            WindowRegistry::LongOperation operation(*busy);
            QVERIFY(WindowRegistry::LongOperation::anyRunningFor(*busy));
            QVERIFY(!WindowRegistry::LongOperation::anyRunningFor(*bystander));
            bystander->unload();
            busy->unload();
            WindowRegistry::flushUnloaded();
            QVERIFY(bystander.isNull()); // not kept for another window's operation
            QVERIFY(busy);
        }
        WindowRegistry::flushUnloaded();
        QVERIFY(busy.isNull());
    }

    void popupStartsFromDesignTextsAndClosesThreeSecondsAfterLoad() {
        auto& popup = WindowRegistry::get<NoticePopup>();
        QCOMPARE(popup.titleLabel->text(), QStringLiteral("Orvalin错误提示"));
        QCOMPARE(popup.closingHintLabel->text(), QStringLiteral("窗口将在3秒后自动关闭。"));
        QVERIFY(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!popup.isVisible()); // touching a label loads without showing
        QCOMPARE(popup.closeTimer->interval(), 3000);
        QVERIFY(popup.closeTimer->isActive());

        showNotice(QStringLiteral("标题"), QStringLiteral("第一条"), QStringLiteral("a\r\nb"));
        QVERIFY(popup.isVisible());
        const int remaining = popup.closeTimer->remainingTime();
        // A second notice replaces the texts but keeps the first load's deadline.
        showNotice(QString(), QStringLiteral("第二条"), QStringLiteral("c"));
        QCOMPARE(popup.headlineLabel->text(), QStringLiteral("第二条"));
        QCOMPARE(popup.titleLabel->text(), QStringLiteral("标题"));
        QVERIFY(popup.closeTimer->remainingTime() <= remaining);

        QTRY_VERIFY_WITH_TIMEOUT(!WindowRegistry::isLoaded<NoticePopup>(), 4000);
        WindowRegistry::flushUnloaded();
        // The next use starts again from the design-time texts.
        QCOMPARE(WindowRegistry::get<NoticePopup>().headlineLabel->text(), QString());
        QCOMPARE(WindowRegistry::get<NoticePopup>().titleLabel->text(),
                 QStringLiteral("Orvalin错误提示"));
    }
};

QTEST_MAIN(TestWindowRegistry)
#include "test_windowregistry.moc"
