#pragma once

#include "button/ButtonModel.h"

#include <QPoint>

#include <optional>

namespace mx {

// Mouse buttons and shift states as the control's events report them.
enum MouseButtonCode : qint16 { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftCode : qint16 { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// Key codes the control treats specially.
constexpr qint16 KeyEnter = 13;
constexpr qint16 KeyEscape = 27;
constexpr qint16 KeySpace = 32;
constexpr qint16 KeyLeft = 37;
constexpr qint16 KeyUp = 38;
constexpr qint16 KeyRight = 39;
constexpr qint16 KeyDown = 40;

// The control's key code of a Qt key: letters as upper-case ASCII, digits, Enter 13,
// Escape 27, Space 32, arrows 37..40, function keys 112..; 0 for a key without one.
qint16 keyCodeOf(int qtKey);

// Alignment flags of a popup menu: the menu's right edge (8) or bottom edge (32) at the
// point, or its centre (4, 16); otherwise its left and top edges are at the point.
constexpr qint32 PopupCenterAlign = 4;
constexpr qint32 PopupRightAlign = 8;
constexpr qint32 PopupVCenterAlign = 16;
constexpr qint32 PopupBottomAlign = 32;

struct PopupPlacement {
    QPoint point; // in the control's pixels
    qint32 flags = 0;
    bool operator==(const PopupPlacement&) const = default;
};
// Where the menu of alignment 0..7 opens for a control of the given size; none for any other
// alignment.
std::optional<PopupPlacement> popupPlacement(qint32 align, int width, int height, qint32 flags);
// The top-left corner of a menu of menuSize placed at point with flags.
QPoint popupTopLeft(const PopupPlacement& placement, QSize menuSize);

} // namespace mx

// What the interaction needs from the window system and the host. Every raise* runs the host's
// handler at once and answers whether the control still exists afterwards (a handler may
// close the window that holds it); the interaction stops at once when it does not.
class ButtonHost {
public:
    virtual ~ButtonHost() = default;

    virtual bool isUnderCursor() = 0; // the control is the window under the mouse cursor
    virtual void showHandCursor() = 0;
    virtual bool hasMouseCapture() = 0;
    virtual void captureMouse() = 0;
    virtual void releaseMouseCapture() = 0;
    virtual void focusPrevious() = 0;
    virtual void focusNext() = 0;
    virtual bool processPendingEvents() = 0;
    virtual void uncheckOtherOptions() = 0;
    virtual void refreshClientSize() = 0;
    // Shows the popup menu and returns when it closes.
    virtual bool showPopupMenu(const mx::PopupPlacement& placement) = 0;
    virtual void createTooltip() = 0;

    virtual bool raiseClick() = 0;
    virtual bool raiseDblClick() = 0;
    virtual bool raiseMouseEnter() = 0;
    virtual bool raiseMouseLeave() = 0;
    virtual bool raiseMouseDown(qint16 button, qint16 shift, float x, float y) = 0;
    virtual bool raiseMouseUp(qint16 button, qint16 shift, float x, float y) = 0;
    virtual bool raiseKeyDown(qint16 keyCode, qint16 shift) = 0;
    virtual bool raiseKeyUp(qint16 keyCode, qint16 shift) = 0;
    virtual bool raiseKeyPress(qint16 keyAscii) = 0;
};

// The look-state machine of the control: mouse, keyboard, focus, activation, mouse leave and
// the popup menu change the model's run-time fields and its look (Normal, Hot, Down), redraw
// through the model and raise the control's events through the host, in their order.
class ButtonInteraction {
public:
    ButtonInteraction(ButtonModel& model, ButtonHost& host) : m(model), host(host) {}

    void mouseMove(bool overControl);
    void mouseDown(qint16 button, qint16 shift, float x, float y);
    void mouseUp(qint16 button, qint16 shift, float x, float y);
    void doubleClick();
    // autoRepeat: a key held down repeating its key-down.
    void keyDown(qint16 keyCode, qint16 shift, bool autoRepeat = false);
    void keyUp(qint16 keyCode, qint16 shift);
    void keyPress(qint16 keyAscii);
    // The host reports the access key, Enter for the default and Escape for the cancel button.
    void accessKey(qint16 keyAscii);
    void focusIn();
    void focusOut();
    void windowActivation(bool active);
    void mouseLeave();
    void redrawForSystemChange();
    // Opens the popup menu; false when the control was destroyed while it was open.
    bool showPopup();

private:
    bool press(qint16 button, qint16 shift, float x, float y); // false: control destroyed
    void redraw();
    void setLook(mx::ButtonState look); // redraws only when the look changes
    void endMouseCapture();

    ButtonModel& m;
    ButtonHost& host;
    bool capturedByDoubleClick = false;
    bool capturedBySpace = false;
};
