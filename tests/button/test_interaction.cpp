/*
 * Drives buttons placed in a real, shown and active window through synthetic mouse, keyboard,
 * activation, popup-menu, tooltip and accessibility input, then checks what each button reported
 * and drew. EventRecorder attaches to one button, collecting the names of its raised events in
 * events and the states it drew in looks. The model exposes state, value and flags such as
 * popupShown and parentActive. runStep turns short text steps into QTest calls, so scripts_data
 * can describe many input sequences as rows. Every test builds its own Form, which waits for
 * activation and parks the cursor in a corner, so the first move onto a button is an entry.
 */
#include "ButtonFixture.h"

#include "button/ButtonInteraction.h"
#include "button/ui/ButtonTooltip.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

using mx::ButtonState;
using mx::Mode;

// These declarations let Mode and ButtonState serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(ButtonState)
Q_DECLARE_METATYPE(Mode)

namespace {

// Space, Return and Escape map straight to their keys. Any other name is parsed by QKeySequence
// and its first key is taken, so "A" gives Qt::Key_A.
Qt::Key keyNamed(const QString& name) {
    if (name == QLatin1String("Space"))
        return Qt::Key_Space;
    if (name == QLatin1String("Return"))
        return Qt::Key_Return;
    if (name == QLatin1String("Escape"))
        return Qt::Key_Escape;
    return Qt::Key(QKeySequence(name)[0].key());
}

// "L" and "R" give the left and right buttons; every other name, not only "M", gives the middle
// button.
Qt::MouseButton buttonNamed(const QString& name) {
    return name == QLatin1String("L")   ? Qt::LeftButton
           : name == QLatin1String("R") ? Qt::RightButton
                                        : Qt::MiddleButton;
}

// Press, release, double click, release: what the window system delivers for a double click
// (the double click stands for the second press).
void doubleClick(mxbutton* b, const QPoint& at) {
    // mouseClick supplies the first press and release. The double-click event, with its global
    // position from mapToGlobal, is delivered synchronously through sendEvent before the final
    // release.
    QTest::mouseClick(b, Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, b->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, {});
    QApplication::sendEvent(b, &dbl);
    QTest::mouseRelease(b, Qt::LeftButton, {}, at);
}

// One step of a script: "move X Y", "press L|R|M X Y", "release L|R|M X Y", "dbl X Y",
// "down KEY", "up KEY", "altspace", "away" (the mouse onto the window beside the button).
void runStep(mxbutton* b, const QString& step) {
    // Words are split on single spaces. at(i) reads words i and i + 1 as x and y, so "release L 80
    // 10" releases at (80, 10).
    const QStringList w = step.split(QLatin1Char(' '));
    auto at = [&](int i) { return QPoint(w[i].toInt(), w[i + 1].toInt()); };
    if (w[0] == QLatin1String("move"))
        QTest::mouseMove(b, at(1));
    else if (w[0] == QLatin1String("press"))
        QTest::mousePress(b, buttonNamed(w[1]), {}, at(2));
    else if (w[0] == QLatin1String("release"))
        QTest::mouseRelease(b, buttonNamed(w[1]), {}, at(2));
    else if (w[0] == QLatin1String("dbl"))
        doubleClick(b, at(1));
    else if (w[0] == QLatin1String("down"))
        QTest::keyPress(b, keyNamed(w[1]));
    else if (w[0] == QLatin1String("up"))
        QTest::keyRelease(b, keyNamed(w[1]));
    else if (w[0] == QLatin1String("altspace"))
        QTest::keyPress(b, Qt::Key_Space, Qt::AltModifier);
    else if (w[0] == QLatin1String("away"))
        QTest::mouseMove(b->window(), QPoint(b->window()->width() - 2, b->window()->height() - 2));
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

struct Form {
    QWidget window;
    Form() {
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        // Later checks of parentActive and of keyboard input need the window active. If activation
        // never comes, QVERIFY fails the test and returns from the constructor early.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The cursor starts on the window, away from every button.
        QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
    }
};

} // namespace

class TestInteraction : public QObject {
    Q_OBJECT
private slots:
    void scripts_data();
    void scripts();
    void pressesOfOtherButtonsDrawNothing();
    void hoverCostsOneRedrawAndEnterIsRaisedOnEveryMove();
    void checkedButtonNeverShowsHot();
    void optionGroupsPerContainer();
    void accessKeysDefaultAndCancel_data();
    void accessKeysDefaultAndCancel();
    void arrowsMoveTheFocus();
    void doubleClickCaptureEndsWithTheRelease();
    void deactivationCancelsASpacePress();
    void hooksAreWiredOnlyWhenRunning();
    void eachButtonSeesEachActivationOnce();
    void buttonsGoInAnyOrder();
    void popupAlignments_data();
    void popupAlignments();
    void popupSetRaisesNoMouseEvents();
    void popupAlignmentOutOfRangeShowsNothing();
    void tooltipIsRecreatedOnEachEntryIntoHot();
    void tooltipShowsAfterTheDelayInItsColours();
    void accessibleAsPushButton();
};

void TestInteraction::scripts_data() {
    // Columns: the button's mode, the script steps, the exact event names in order, the state left
    // at the end, the model's value, and whether Down was ever drawn.
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<ButtonState>("finalLook");
    QTest::addColumn<bool>("value");
    QTest::addColumn<bool>("drewDown");

    const QStringList click{"move 10 10", "press L 10 10", "release L 10 10"};
    // MouseDown and MouseUp carry the mouse button as int(Qt::MouseButton), 1 for left, then 0 and
    // the event's x and y. Click is raised on the release, before MouseUp.
    const QStringList clickEvents{"MouseEnter", "MouseDown(1,0,10,10)", "Click",
                                  "MouseUp(1,0,10,10)"};
    QTest::newRow("click") << Mode::Command << click << clickEvents << ButtonState::Normal << false
                           << true;
    QTest::newRow("click in check mode toggles")
        << Mode::Check << click << clickEvents << ButtonState::Down << true << true;
    // The second click starts with the cursor already inside, so it adds no MouseEnter; hence
    // clickEvents.mid(1). The value toggles back to false.
    QTest::newRow("click twice in check mode")
        << Mode::Check << click + click << clickEvents + clickEvents.mid(1) << ButtonState::Normal
        << false << true;
    QTest::newRow("click selects an option")
        << Mode::Option << click << clickEvents << ButtonState::Down << true << true;
    // The button is 80x30, so x 80, y 30 and beyond lie outside it, and these rows also expect a
    // release on column 0 or row 0 to click nothing. MouseUp still reports the release point, and
    // the value does not toggle.
    for (const char* edge : {"0 10", "10 0", "80 10", "10 30", "200 10"})
        QTest::newRow(qPrintable(QStringLiteral("release at %1 clicks nothing").arg(edge)))
            << Mode::Check
            << QStringList{"move 10 10", "press L 10 10", QStringLiteral("release L ") + edge}
            << QStringList{"MouseEnter", "MouseDown(1,0,10,10)",
                           QStringLiteral("MouseUp(1,0,%1)").arg(QString(edge).replace(' ', ','))}
            << ButtonState::Down << false << true; // until the next move
    // Moving out while the left button is held reports no MouseLeave and no MouseUp, and the drawn
    // state returns to Normal.
    QTest::newRow("leaving while pressed shows Normal")
        << Mode::Command << QStringList{"move 10 10", "press L 10 10", "move 150 150"}
        << QStringList{"MouseEnter", "MouseDown(1,0,10,10)"} << ButtonState::Normal << false
        << true;
    // Pressing space reports KeyDown with 32 and KeyPress 32. The Click comes on the release,
    // before KeyUp.
    QTest::newRow("space press and release")
        << Mode::Command << QStringList{"down Space", "up Space"}
        << QStringList{"KeyDown(32,0)", "KeyPress(32)", "Click", "KeyUp(32,0)"}
        << ButtonState::Normal << false << true;
    // In check mode the value flips at the press itself; no release step runs, so no Click
    // appears.
    QTest::newRow("space toggles a check button at the press")
        << Mode::Check << QStringList{"down Space"} << QStringList{"KeyDown(32,0)", "KeyPress(32)"}
        << ButtonState::Down << true << true;
    // Another key pressed while space is down cancels the click, but the value already flipped at
    // the press stays true. KeyDown reports 65 for A, while KeyPress reports 97, the lowercase
    // character.
    QTest::newRow("space, other key, space up: no click, toggle stays")
        << Mode::Check << QStringList{"down Space", "down A", "up Space"}
        << QStringList{"KeyDown(32,0)", "KeyPress(32)", "KeyDown(65,0)", "KeyPress(97)",
                       "KeyUp(32,0)"}
        << ButtonState::Down << true << true;
    QTest::newRow("space, other key, space up in command mode")
        << Mode::Command << QStringList{"down Space", "down A", "up Space"}
        << QStringList{"KeyDown(32,0)", "KeyPress(32)", "KeyDown(65,0)", "KeyPress(97)",
                       "KeyUp(32,0)"}
        << ButtonState::Normal << false << true;
    // Alt+Space is reported as a single KeyDown, and nothing is drawn or toggled.
    QTest::newRow("Alt+Space does nothing")
        << Mode::Check << QStringList{"altspace"} << QStringList{"KeyDown(18,4)"}
        << ButtonState::Normal << false << false;
    // Return clicks at once, raising Click before its own KeyDown. It never draws Down and leaves
    // the value false in all three modes.
    for (Mode mode : {Mode::Command, Mode::Check, Mode::Option})
        QTest::newRow(
            qPrintable(QStringLiteral("Enter clicks without Down, mode %1").arg(int(mode))))
            << mode << QStringList{"down Return"}
            << QStringList{"Click", "KeyDown(13,0)", "KeyPress(13)"} << ButtonState::Normal << false
            << false;
    // A plain letter raises KeyDown and KeyPress on the press but, unlike space, no KeyUp on its
    // release.
    QTest::newRow("other keys are only reported")
        << Mode::Command << QStringList{"down A", "up A"}
        << QStringList{"KeyDown(65,0)", "KeyPress(97)"} << ButtonState::Normal << false << false;
    // The expected list has no MouseEnter. The second press gives MouseDown, DblClick and another
    // Click, and each release gives a MouseUp.
    QTest::newRow("double click")
        << Mode::Command << QStringList{"dbl 10 10"}
        << QStringList{"MouseDown(1,0,10,10)", "Click",    "MouseUp(1,0,10,10)",
                       "MouseDown(1,0,10,10)", "DblClick", "Click",
                       "MouseUp(1,0,10,10)"}
        << ButtonState::Normal << false << true;
    QTest::newRow("mouse leave") << Mode::Command << QStringList{"move 10 10", "away"}
                                 << QStringList{"MouseEnter", "MouseLeave"} << ButtonState::Normal
                                 << false << false;
    // While space is held, the button keeps its Down look and raises no MouseLeave when the cursor
    // leaves.
    QTest::newRow("space held: leaving keeps the look, no MouseLeave")
        << Mode::Command << QStringList{"move 10 10", "down Space", "away"}
        << QStringList{"MouseEnter", "KeyDown(32,0)", "KeyPress(32)"} << ButtonState::Down << false
        << true;
}

void TestInteraction::scripts() {
    QFETCH(Mode, mode);
    QFETCH(QStringList, script);
    QFETCH(QStringList, events);
    QFETCH(ButtonState, finalLook);
    QFETCH(bool, value);
    QFETCH(bool, drewDown);
    Form form;
    // placeButton puts the button at (20, 20), 80 by 30, on the form. Focus is set so that key
    // steps reach it.
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Go"), mode);
    b->show();
    b->setFocus();
    EventRecorder rec(b);
    for (const QString& step : script)
        runStep(b, step);
    // Joining the recorded events into the failure message shows the whole actual sequence when it
    // differs.
    QVERIFY2(rec.events == events, qPrintable(rec.events.join(' ')));
    QCOMPARE(b->model().state, finalLook);
    QCOMPARE(b->model().value(), value);
    QCOMPARE(rec.looks.contains(ButtonState::Down), drewDown);
    // Moves inside the button are reported as MouseEnter, as the hover test also shows, never as
    // MouseMove.
    QVERIFY(!rec.events.contains(QStringLiteral("MouseMove")));
    // After any script, the button may hold the mouse grab only while space is down.
    QVERIFY(QWidget::mouseGrabber() != b || b->model().spaceDown);
}

void TestInteraction::pressesOfOtherButtonsDrawNothing() {
    Form form;
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Go"));
    b->model().setButtonStyle(mx::ButtonStyle::Standard);
    b->show();
    QTest::mouseMove(b, QPoint(10, 10));
    // The Hot look is captured after one move, so right and middle presses can be compared against
    // it pixel for pixel.
    const QImage hot = b->grab().toImage();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        EventRecorder rec(b);
        QTest::mousePress(b, button, {}, QPoint(10, 10));
        QCOMPARE(b->grab().toImage(), hot);
        QTest::mouseRelease(b, button, {}, QPoint(10, 10));
        // Right and middle presses raise no MouseDown. Only the release is reported, as MouseUp
        // with 2 or 4 from int(button), and no state is drawn.
        QCOMPARE(rec.events, QStringList{QStringLiteral("MouseUp(%1,0,10,10)").arg(int(button))});
        QVERIFY(rec.looks.isEmpty());
    }
    // A left press does draw: the pixels tell.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(b->grab().toImage() != hot);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
}

void TestInteraction::hoverCostsOneRedrawAndEnterIsRaisedOnEveryMove() {
    Form form;
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Go"));
    b->show();
    EventRecorder rec(b);
    for (int x = 5; x < 50; x += 10)
        QTest::mouseMove(b, QPoint(x, 10));
    // Five moves, at x 5, 15, 25, 35 and 45, raise five MouseEnter events, but only the first one
    // draws, into Hot.
    QCOMPARE(rec.events.count(QStringLiteral("MouseEnter")), 5);
    QCOMPARE(rec.looks, QList<ButtonState>{ButtonState::Hot});
}

void TestInteraction::checkedButtonNeverShowsHot() {
    Form form;
    mxbutton* b =
        placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Go"), Mode::Check);
    b->model().setToolTip(QStringLiteral("tip"));
    // A true value makes the check button start in Down. The tooltip text is set so that the
    // missing tooltip window below shows Hot was never entered.
    b->model().setValue(true);
    b->show();
    const QImage down = b->grab().toImage();
    QCOMPARE(b->model().state, ButtonState::Down);
    EventRecorder rec(b);
    QTest::mouseMove(b, QPoint(10, 10));
    QTest::mouseMove(b, QPoint(20, 10));
    // Each move redraws, but always with Down, and the pixels match the image taken before.
    QCOMPARE(rec.looks, (QList<ButtonState>{ButtonState::Down, ButtonState::Down}));
    QCOMPARE(b->grab().toImage(), down);
    QVERIFY(!b->tooltipWindow());
}

void TestInteraction::optionGroupsPerContainer() {
    Form form;
    // Option buttons are grouped by parent widget: two sit in left and two in right. A command
    // button in left must not be changed by any option click.
    QWidget left(&form.window), right(&form.window);
    left.setGeometry(0, 0, 150, 200);
    right.setGeometry(150, 0, 150, 200);
    QList<mxbutton*> l, r;
    for (int i = 0; i < 2; ++i) {
        l << placeButton(&left, QRect(10, 10 + 40 * i, 80, 30), "L", Mode::Option);
        r << placeButton(&right, QRect(10, 10 + 40 * i, 80, 30), "R", Mode::Option);
    }
    mxbutton* command = placeButton(&left, QRect(10, 100, 80, 30), "C", Mode::Command);
    left.show();
    right.show();
    r[0]->model().setValue(true);
    // Selecting l[0] must clear l[1], which is set here, while r[0], set in the other container,
    // stays untouched.
    l[1]->model().setValue(true);
    EventRecorder rec(l[0]);
    QTest::mouseMove(l[0], QPoint(5, 5));
    QTest::mouseClick(l[0], Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(l[0]->model().value());
    QVERIFY(!l[1]->model().value());
    QCOMPARE(l[1]->model().state, ButtonState::Normal);
    QVERIFY(r[0]->model().value()); // another container keeps its choice
    QVERIFY(!command->model().value());
    // Clicking the selected button keeps it selected and still clicks.
    QTest::mouseClick(l[0], Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(l[0]->model().value());
    // Both clicks on l[0], including the one on the already selected button, raise Click.
    QCOMPARE(rec.events.count(QStringLiteral("Click")), 2);
    // The space bar selects as well.
    l[1]->setFocus();
    QTest::keyClick(l[1], Qt::Key_Space);
    QVERIFY(l[1]->model().value());
    QVERIFY(!l[0]->model().value());
}

void TestInteraction::accessKeysDefaultAndCancel_data() {
    // The caption "&File" makes Alt+F the access key, and the same button is both default and
    // cancel, so Return and Escape reach it. A check button ignores Return and an option button
    // ignores Escape. All three modes answer the access key, which toggles check and option
    // values.
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("clicks");
    QTest::addColumn<bool>("value");
    QTest::newRow("access key, command") << Mode::Command << "Alt+F" << true << false;
    QTest::newRow("access key, check") << Mode::Check << "Alt+F" << true << true;
    QTest::newRow("access key, option") << Mode::Option << "Alt+F" << true << true;
    QTest::newRow("default button, command") << Mode::Command << "Return" << true << false;
    QTest::newRow("default button, check") << Mode::Check << "Return" << false << false;
    QTest::newRow("cancel button, command") << Mode::Command << "Escape" << true << false;
    QTest::newRow("cancel button, option") << Mode::Option << "Escape" << false << false;
    QTest::newRow("not the access key") << Mode::Command << "Alt+G" << false << false;
}

void TestInteraction::accessKeysDefaultAndCancel() {
    QFETCH(Mode, mode);
    QFETCH(QString, key);
    QFETCH(bool, clicks);
    QFETCH(bool, value);
    Form form;
    auto* edit = new QLineEdit(&form.window);
    edit->setGeometry(10, 150, 100, 24);
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("&File"), mode);
    b->setDefaultButton(true);
    b->setCancelButton(true);
    edit->show();
    b->show();
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    EventRecorder rec(b);
    // Keys go to the line edit that holds focus, so the button must respond without having
    // keyboard focus itself.
    QTest::keySequence(edit, QKeySequence(key));
    QCOMPARE(rec.events.contains(QStringLiteral("Click")), clicks);
    QCOMPARE(b->model().value(), value);
}

void TestInteraction::arrowsMoveTheFocus() {
    Form form;
    QList<mxbutton*> buttons;
    for (int i = 0; i < 3; ++i) {
        // Three buttons in a row, 90 pixels apart.
        buttons << placeButton(&form.window, QRect(10 + 90 * i, 10, 80, 30), "B");
        buttons.last()->show();
    }
    buttons[1]->setFocus();
    // Right and Down move the focus to the next button; Left and Up move it to the previous one.
    QTest::keyClick(buttons[1], Qt::Key_Right);
    QVERIFY(buttons[2]->hasFocus());
    QTest::keyClick(buttons[2], Qt::Key_Up);
    QVERIFY(buttons[1]->hasFocus());
    QTest::keyClick(buttons[1], Qt::Key_Left);
    QVERIFY(buttons[0]->hasFocus());
    QTest::keyClick(buttons[0], Qt::Key_Down);
    QVERIFY(buttons[1]->hasFocus());
}

void TestInteraction::doubleClickCaptureEndsWithTheRelease() {
    Form form;
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Go"));
    b->show();
    QTest::mouseMove(b, QPoint(10, 10));
    doubleClick(b, QPoint(10, 10));
    // The release that ends the double click must free the mouse. The new button then getting a
    // plain MouseEnter shows that other widgets receive mouse input again.
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    // The rest of the window gets the mouse again.
    auto* other = placeButton(&form.window, QRect(120, 20, 80, 30), QStringLiteral("Other"));
    other->show();
    EventRecorder rec(other);
    QTest::mouseMove(other, QPoint(10, 10));
    QCOMPARE(rec.events, QStringList{QStringLiteral("MouseEnter")});
}

void TestInteraction::deactivationCancelsASpacePress() {
    Form form;
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Go"));
    b->show();
    b->setFocus();
    EventRecorder rec(b);
    // Space draws Down and stays held while the other window takes activation.
    QTest::keyPress(b, Qt::Key_Space);
    QCOMPARE(b->model().state, ButtonState::Down);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Losing activation clears parentActive, returns the look to Normal and drops any grab. The
    // later space release still reports KeyUp, but no Click.
    QVERIFY(!b->model().parentActive);
    QCOMPARE(b->model().state, ButtonState::Normal);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QTest::keyRelease(b, Qt::Key_Space);
    QVERIFY(!rec.events.contains(QStringLiteral("Click")));
    QCOMPARE(rec.events.last(), QStringLiteral("KeyUp(32,0)"));
}

void TestInteraction::hooksAreWiredOnlyWhenRunning() {
    Form form;
    auto* designed = new mxbutton(&form.window);
    // userMode is cleared before readProperties. Such a button registers no hooks and, as checked
    // below, does not follow activation.
    designed->model().userMode = false;
    designed->readProperties(ButtonPropertyBag());
    QVERIFY(designed->hooks().registered().isEmpty());
    mxbutton* running = placeButton(&form.window, QRect(20, 20, 80, 30), "Go");
    // A running button registers exactly these four messages, in this order.
    QCOMPARE(running->hooks().registered(),
             (QList<HookedMessage>{HookedMessage::MouseLeave, HookedMessage::ThemeChanged,
                                   HookedMessage::SystemColorsChanged, HookedMessage::Activation}));
    designed->show();
    running->show();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QVERIFY(running->model().parentActive);
    QVERIFY(!designed->model().parentActive);
}

void TestInteraction::eachButtonSeesEachActivationOnce() {
    // activations is declared before form, so it outlives the buttons whose onRedraw lambdas refer
    // to it.
    QList<int> activations(3, 0);
    Form form;
    QList<mxbutton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons << placeButton(&form.window, QRect(10 + 90 * i, 10, 80, 30), "B");
        buttons[i]->show();
        // The old onRedraw is copied first and called from the wrapper, so drawing still happens
        // while each call is counted.
        auto redraw = buttons[i]->model().onRedraw;
        buttons[i]->model().onRedraw = [&activations, i, redraw] {
            ++activations[i];
            redraw();
        };
    }
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Deactivation redraws each button once and reactivation once more, giving 2 each, even though
    // three buttons share the window.
    QCOMPARE(activations, (QList<int>{1, 1, 1}));
    form.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QCOMPARE(activations, (QList<int>{2, 2, 2}));
    for (mxbutton* b : buttons)
        QVERIFY(b->model().parentActive);
}

void TestInteraction::buttonsGoInAnyOrder() {
    // Buttons are deleted front to back, back to front, and middle first. After each deletion the
    // window is deactivated and reactivated, and every remaining button must again see it as
    // active.
    for (const QList<int>& order :
         {QList<int>{0, 1, 2}, QList<int>{2, 1, 0}, QList<int>{1, 0, 2}}) {
        Form form;
        QList<mxbutton*> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons << placeButton(&form.window, QRect(10 + 90 * i, 10, 80, 30), "B");
            buttons[i]->show();
        }
        QWidget other;
        other.show();
        for (int i : order) {
            delete buttons[i];
            // Deleted slots are set to null so the check below skips them.
            buttons[i] = nullptr;
            // The window keeps handling activation with the remaining buttons.
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            form.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form.window));
            for (mxbutton* b : buttons)
                QVERIFY(!b || b->model().parentActive);
        }
    }
}

void TestInteraction::popupAlignments_data() {
    // Each row gives the menu's expected top-left as an anchor corner of the button plus an offset
    // in whole menu widths and heights. For align 4, anchor (0,0) and extends (-1,-1) put the
    // menu's top-left one menu size above and to the left of the button's top-left.
    QTest::addColumn<int>("align");
    QTest::addColumn<QPoint>("anchor");  // in units of the button's width and height
    QTest::addColumn<QPoint>("extends"); // -1: the menu lies left of / above the anchor
    QTest::newRow("0 below, left edges") << 0 << QPoint(0, 1) << QPoint(0, 0);
    QTest::newRow("1 above, left edges") << 1 << QPoint(0, 0) << QPoint(0, -1);
    QTest::newRow("2 left, top edges") << 2 << QPoint(0, 0) << QPoint(-1, 0);
    QTest::newRow("3 right, top edges") << 3 << QPoint(1, 0) << QPoint(0, 0);
    QTest::newRow("4 above left") << 4 << QPoint(0, 0) << QPoint(-1, -1);
    QTest::newRow("5 left from the bottom") << 5 << QPoint(0, 1) << QPoint(-1, 0);
    QTest::newRow("6 above right") << 6 << QPoint(1, 0) << QPoint(0, -1);
    QTest::newRow("7 below right") << 7 << QPoint(1, 1) << QPoint(0, 0);
}

void TestInteraction::popupAlignments() {
    QFETCH(int, align);
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, extends);
    Form form;
    form.window.resize(700, 500);
    mxbutton* b = placeButton(&form.window, QRect(300, 200, 80, 30), QStringLiteral("Menu"));
    b->show();
    QMenu menu(&form.window);
    menu.addAction(QStringLiteral("First"));
    QAction* second = menu.addAction(QStringLiteral("Second"));
    // The last argument becomes the menu's default action, which is checked below.
    b->setPopupMenu(&menu, align, 0, second);
    QPoint requested;
    QRect shown;
    connect(b, &mxbutton::popupAboutToOpen, [&](const QPoint& p) { requested = p; });
    // The checks after the press need the menu to have opened and closed by then. This timer
    // records its geometry, moves the cursor off the button, and closes it.
    QTimer::singleShot(50, [&] {
        shown = menu.geometry();
        QCursor::setPos(b->mapToGlobal(QPoint(300, 250))); // it closes away from the button
        menu.close();
    });
    const QPoint at(10, 10);
    QTest::mouseMove(b, at);
    QTest::mousePress(b, Qt::LeftButton, {}, at);
    const QSize size = menu.sizeHint();
    // anchor scales the button's 80 and 30, and extends scales the menu's sizeHint. For example,
    // row 7 gives the button's global (80, 30) with no menu offset.
    const QPoint expected = b->mapToGlobal(QPoint(anchor.x() * 80, anchor.y() * 30)) +
                            QPoint(extends.x() * size.width(), extends.y() * size.height());
    // Both the position passed to popupAboutToOpen and the menu's actual top-left must match.
    QCOMPARE(requested, expected);
    QCOMPARE(shown.topLeft(), expected);
    QCOMPARE(menu.defaultAction(), second);
    // Closed away from the button: everything is reset.
    QVERIFY(!b->model().popupShown && !b->model().mouseDown);
    QCOMPARE(b->model().state, ButtonState::Normal);
}

void TestInteraction::popupSetRaisesNoMouseEvents() {
    Form form;
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Menu"));
    b->show();
    b->setFocus();
    QMenu menu(&form.window);
    menu.addAction(QStringLiteral("Item"));
    // Align 0 places the menu below the button with their left edges level.
    b->setPopupMenu(&menu, 0);
    int opened = 0;
    connect(b, &mxbutton::popupAboutToOpen, [&] {
        ++opened;
        // A 20 ms timer closes the menu each time it opens.
        QTimer::singleShot(20, &menu, &QMenu::close);
    });
    EventRecorder rec(b);
    // Unlike the alignment test, the menu here closes with the cursor over the button, and
    // popupShown stays set afterwards.
    QCursor::setPos(b->mapToGlobal(QPoint(10, 10))); // the menu closes over the button
    QTest::mouseMove(b, QPoint(10, 10));
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(opened, 1);
    QVERIFY(b->model().popupShown);
    // The next press draws Down without opening the menu; its release clears popupShown.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(opened, 1);
    QCOMPARE(b->model().state, ButtonState::Down);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!b->model().popupShown);
    QCOMPARE(b->model().state, ButtonState::Normal);
    // With popupShown cleared, the third press opens the menu again.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(opened, 2);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
    // None of the presses raised a mouse or click event; only the keyboard produces a Click,
    // below.
    const QStringList mouseOnly =
        rec.events.filter(QRegularExpression("^(Mouse(Down|Up)|Click|DblClick)"));
    QVERIFY2(mouseOnly.isEmpty(), qPrintable(mouseOnly.join(' ')));
    // The keyboard still clicks.
    QTest::keyClick(b, Qt::Key_Return);
    QVERIFY(rec.events.contains(QStringLiteral("Click")));
}

void TestInteraction::popupAlignmentOutOfRangeShowsNothing() {
    Form form;
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Menu"));
    b->show();
    QMenu menu(&form.window);
    menu.addAction(QStringLiteral("Item"));
    // Alignments outside 0 to 7 must open nothing. The press still draws Down, the release returns
    // to Normal, and both flags end false.
    for (int align : {-1, 8, 42}) {
        b->setPopupMenu(&menu, align);
        int opened = 0;
        auto c = connect(b, &mxbutton::popupAboutToOpen, [&] { ++opened; });
        QTest::mouseMove(b, QPoint(10, 10));
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(b->model().state, ButtonState::Down);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(b->model().state, ButtonState::Normal);
        QVERIFY(!b->model().mouseDown && !b->model().popupJustShown);
        QCOMPARE(opened, 0);
        // The lambda refers to this iteration's opened, which goes out of scope, so it is
        // disconnected here. This also keeps the next alignment's count at zero.
        disconnect(c);
    }
}

void TestInteraction::tooltipIsRecreatedOnEachEntryIntoHot() {
    Form form;
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Go"));
    b->model().setToolTip(QStringLiteral("Opens the thing"));
    b->show();
    QTest::mouseMove(b, QPoint(10, 10));
    // QPointer turns null when the widget it watches is destroyed, which is how the test sees the
    // old tooltip go away.
    QPointer<QWidget> first = b->tooltipWindow();
    QVERIFY(first);
    QTest::mouseMove(b, QPoint(20, 10));
    QCOMPARE(b->tooltipWindow(), first.data()); // moving within Hot keeps it
    QTest::mouseMove(&form.window, QPoint(250, 150));
    QTest::mouseMove(b, QPoint(10, 10));
    QVERIFY(b->tooltipWindow());
    QVERIFY(first.isNull()); // the previous one was destroyed
    // Disabled or with the menu shown: none is made.
    QTest::mouseMove(&form.window, QPoint(250, 150));
    // The cursor leaves first, so the next move is a new entry into Hot.
    b->model().setEnabled(false);
    QPointer<QWidget> before = b->tooltipWindow();
    QTest::mouseMove(b, QPoint(10, 10));
    // While disabled, entering makes no new tooltip window, so the button still returns whatever
    // it held before.
    QCOMPARE(b->tooltipWindow(), before.data());
}

void TestInteraction::tooltipShowsAfterTheDelayInItsColours() {
    Form form;
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("Go"));
    // The text is repeated eight times so that it must wrap within MaximumWidth, making the tip
    // taller than 60 pixels.
    const QString longText = QStringLiteral("A tip long enough to wrap: ").repeated(8);
    b->model().setToolTip(longText);
    b->model().setTooltipTitle(QStringLiteral("Title"));
    b->model().setToolTipIcon(mx::ToolTipIcon::Warning);
    b->model().setToolTipType(mx::ToolTipType::Balloon);
    b->model().setTooltipBackColor(0x00FFFF); // yellow: red and green full
    b->show();
    QTest::mouseMove(b, QPoint(10, 10));
    auto* tip = qobject_cast<ButtonTooltip*>(b->tooltipWindow());
    QVERIFY(tip);
    // The tooltip exists as soon as the cursor enters but stays hidden until its wake-up delay
    // passes. The wait below allows 2000 ms beyond that delay.
    QVERIFY(!tip->isVisible());
    QVERIFY(tip->settings().balloon);
    QCOMPARE(tip->settings().title, QStringLiteral("Title"));
    QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), tip->wakeUpDelay() + 2000);
    QVERIFY(tip->width() <= ButtonTooltip::MaximumWidth + 1);
    QVERIFY(tip->height() > 60); // the text wrapped onto several lines
    const QImage shot = tip->grab().toImage();
    // The screenshot is also saved in the temp directory, for inspection when a check fails.
    shot.save(QDir::temp().filePath(QStringLiteral("mxbutton-tooltip.png")));
    // This point, 12 pixels in from the right and 6 up from the bottom, is expected to show the
    // back colour as QColor(255, 255, 0).
    QCOMPARE(QColor(shot.pixel(tip->width() - 12, tip->height() - 6)), QColor(255, 255, 0));
    // The balloon's corners are outside its shape.
    QCOMPARE(qAlpha(shot.pixel(0, tip->height() - 1)), 0);
    // Leaving hides it.
    QTest::mouseMove(&form.window, QPoint(250, 150));
    QVERIFY(!tip->isVisible());
}

void TestInteraction::accessibleAsPushButton() {
    Form form;
    // In "&Save && go", a single & marks the access key and is dropped, while && stands for a
    // literal &, giving the name "Save & go".
    mxbutton* b = placeButton(&form.window, QRect(20, 20, 80, 30), QStringLiteral("&Save && go"),
                              Mode::Check);
    b->show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Save & go"));
    // Check mode makes the interface checkable. The press action raises exactly one Click and sets
    // checked.
    QVERIFY(face->state().checkable);
    QVERIFY(!face->state().checked);
    EventRecorder rec(b);
    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rec.events, QStringList{QStringLiteral("Click")});
    QVERIFY(face->state().checked);
    // A window's own name for a picture-only button wins over the caption.
    b->setAccessibleName(QStringLiteral("不良信息防护"));
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("不良信息防护"));
}

// QTEST_MAIN creates a full application object, which the shown widgets, menus and tooltips need.
QTEST_MAIN(TestInteraction)
#include "test_interaction.moc"
