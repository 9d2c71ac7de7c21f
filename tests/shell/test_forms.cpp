/*
 * Checks the form registry: `get` loads a form once without showing it, `show` makes it visible,
 * and `unload` calls `Form_Unload` while deleting the instance only at `flushUnloaded`. `cleanup`
 * runs after every test function, so each test starts with no form loaded and none pending
 * deletion. `LoadCounter` counts loads and unloads in statics that outlive its instances.
 * `SelfUnloading` asks to be unloaded during its own load. The last test covers `FrmErrorMsg`: its
 * design-time texts, its always-on-top flag, the 3000 ms timer started at load, and how
 * `showNotice` refills it.
 */
#include "shell/ui/Forms.h"
#include "shell/ui/FrmErrorMsg.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The counters are static because instances are deleted between tests, so each test that reads
// them resets them first.
struct LoadCounter : Form {
    static inline int loads = 0;
    static inline int unloads = 0;
    void Form_Load() override { ++loads; }
    void Form_Unload() override { ++unloads; }
};

// Calls `unloadMe` before `Form_Load` has returned; the test expects no instance to remain loaded
// afterwards.
struct SelfUnloading : Form {
    void Form_Load() override { unloadMe(); }
};

} // namespace

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        // `unloadAll` only marks forms unloaded; `flushUnloaded` deletes them, so the next test's
        // `QPointer` checks and counts start clean.
        Forms::unloadAll();
        Forms::flushUnloaded();
    }

    void touchLoadsOnceWithoutShowing() {
        LoadCounter::loads = 0;
        auto& first = Forms::get<LoadCounter>();
        auto& second = Forms::get<LoadCounter>();
        // The same address shows that the second `get` returns the existing instance instead of
        // building a new one.
        QCOMPARE(&first, &second);
        QCOMPARE(LoadCounter::loads, 1);
        QVERIFY(!first.isVisible());
        Forms::show<LoadCounter>();
        QVERIFY(first.isVisible());
        QCOMPARE(LoadCounter::loads, 1);
    }

    void unloadDestroysAndNextTouchLoadsAfresh() {
        LoadCounter::loads = 0;
        LoadCounter::unloads = 0;
        // A `QPointer` turns null only when the object is really deleted, which shows when the
        // deferred deletion happens.
        QPointer<LoadCounter> first = &Forms::get<LoadCounter>();
        Forms::unload<LoadCounter>();
        QVERIFY(!Forms::isLoaded<LoadCounter>());
        QCOMPARE(LoadCounter::unloads, 1);
        Forms::flushUnloaded();
        // `first` is checked only after the flush, because `unload` alone leaves the object alive.
        QVERIFY(first.isNull());
        Forms::get<LoadCounter>();
        // The count of 2 is one load from the first `get` and one fresh load now that the old
        // instance is gone.
        QCOMPARE(LoadCounter::loads, 2);
    }

    void closingFromTitleBarUnloads() {
        auto& form = Forms::show<LoadCounter>();
        // `close` takes the same path as the title-bar close button.
        form.close();
        QVERIFY(!Forms::isLoaded<LoadCounter>());
    }

    void windowMayUnloadItselfWhileLoading() {
        Forms::get<SelfUnloading>();
        QVERIFY(!Forms::isLoaded<SelfUnloading>());
        QCOMPARE(Forms::loadedCount(), 0);
    }

    void popupStartsFromDesignTextsAndClosesThreeSecondsAfterLoad() {
        auto& popup = Forms::get<FrmErrorMsg>();
        QCOMPARE(popup.lblTitle->text(), QStringLiteral("Orvalin错误提示"));
        QCOMPARE(popup.lbl->text(), QStringLiteral("窗口将在3秒后自动关闭。"));
        QVERIFY(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!popup.isVisible()); // touching a label loads without showing
        // The timer is already running before any notice is shown, because it starts at load.
        QCOMPARE(popup.Timer1->interval(), 3000);
        QVERIFY(popup.Timer1->isActive());

        showNotice(QStringLiteral("标题"), QStringLiteral("第一条"), QStringLiteral("a\r\nb"));
        QVERIFY(popup.isVisible());
        const int remaining = popup.Timer1->remainingTime();
        // A second notice replaces the texts but keeps the first load's deadline.
        showNotice(QString(), QStringLiteral("第二条"), QStringLiteral("c"));
        QCOMPARE(popup.lblErrorTitle->text(), QStringLiteral("第二条"));
        QCOMPARE(popup.lblTitle->text(), QStringLiteral("标题"));
        // The time left can only stay the same or shrink, because the second notice does not
        // restart the timer.
        QVERIFY(popup.Timer1->remainingTime() <= remaining);

        // 4000 ms leaves a one-second margin over the 3000 ms interval.
        QTRY_VERIFY_WITH_TIMEOUT(!Forms::isLoaded<FrmErrorMsg>(), 4000);
        Forms::flushUnloaded();
        // The next use starts again from the design-time texts.
        QCOMPARE(Forms::get<FrmErrorMsg>().lblErrorTitle->text(), QString());
        QCOMPARE(Forms::get<FrmErrorMsg>().lblTitle->text(), QStringLiteral("Orvalin错误提示"));
    }
};

QTEST_MAIN(TestForms)
#include "test_forms.moc"
