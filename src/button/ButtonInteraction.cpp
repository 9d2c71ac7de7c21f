/*
 * Translates Qt keys and popup alignments into the control's codes and placements, and drives
 * ButtonInteraction, which keeps the look and run-time flags in the shared ButtonModel. Each input
 * handler updates the model's flags (mouseInside, mouseDown, spaceDown, hasFocus, popupShown,
 * parentActive), sets the look, redraws through the model's onRedraw callback and raises events
 * through ButtonHost. Whenever a raise* call returns false the control is gone, so the handler
 * returns at once without touching the model again. Mouse captures taken for a double click or the
 * space bar are tracked here so that focus loss and deactivation can release them.
 */
#include "button/ButtonInteraction.h"

#include <QSize>

using mx::ButtonState;
using mx::Mode;

namespace mx {

// Letters and digits map to their own values because Qt uses their ASCII codes; F1..F24 are
// shifted to 112..135, so F5 becomes 116.
qint16 keyCodeOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qint16(qtKey); // the same ASCII codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qint16(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return qint16(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Space:
        return KeySpace;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    // Any key not listed above, such as Qt::Key_Menu, gives 0.
    default:
        return 0;
    }
}

// Cases 1, 4 and 6 drop the caller's flags and use fixed ones; the others keep them and may add
// PopupRightAlign. For an 80x24 control, alignment 0 with flags 0 puts the menu's top-left at (0,
// 24), under the control's lower-left corner.
std::optional<PopupPlacement> popupPlacement(qint32 align, int width, int height, qint32 flags) {
    switch (align) {
    case 0:
        return PopupPlacement{{0, height}, flags};
    case 1:
        return PopupPlacement{{0, 0}, PopupBottomAlign};
    case 2:
        return PopupPlacement{{0, 0}, flags | PopupRightAlign};
    case 3:
        return PopupPlacement{{width, 0}, flags};
    case 4:
        return PopupPlacement{{0, 0}, PopupRightAlign | PopupBottomAlign};
    case 5:
        return PopupPlacement{{0, height}, flags | PopupRightAlign};
    case 6:
        return PopupPlacement{{width, 0}, PopupBottomAlign};
    case 7:
        return PopupPlacement{{width, height}, flags};
    // Alignments outside 0..7 give no placement, and showPopup then shows nothing.
    default:
        return std::nullopt;
    }
}

// Right alignment wins over centring, and bottom over vertical centring, when both bits are set.
// Example: point (0, 0) with PopupRightAlign | PopupBottomAlign and a 100x60 menu gives (-100,
// -60), so the menu ends at the point.
QPoint popupTopLeft(const PopupPlacement& placement, QSize menuSize) {
    QPoint topLeft = placement.point;
    if (placement.flags & PopupRightAlign)
        topLeft.rx() -= menuSize.width();
    else if (placement.flags & PopupCenterAlign)
        topLeft.rx() -= menuSize.width() / 2;
    if (placement.flags & PopupBottomAlign)
        topLeft.ry() -= menuSize.height();
    else if (placement.flags & PopupVCenterAlign)
        topLeft.ry() -= menuSize.height() / 2;
    return topLeft;
}

} // namespace mx

// Calls the model's onRedraw callback directly, so unlike ButtonModel::redraw it leaves
// propertyGeneration unchanged.
void ButtonInteraction::redraw() {
    if (m.onRedraw)
        m.onRedraw();
}

void ButtonInteraction::setLook(ButtonState look) {
    if (m.state == look)
        return;
    m.state = look;
    redraw();
}

// A capture the control took (double click, space bar) ends with the press it belongs to, so
// no other widget is left without mouse input.
void ButtonInteraction::endMouseCapture() {
    // Releases only when this class took a capture, then clears both flags so a later focus loss
    // or deactivation does not release again.
    if (capturedByDoubleClick || capturedBySpace)
        host.releaseMouseCapture();
    capturedByDoubleClick = capturedBySpace = false;
}

void ButtonInteraction::mouseMove(bool overControl) {
    if (m.handPointer())
        host.showHandCursor();
    if (overControl) {
        m.mouseInside = true;
        // MouseEnter is raised on each move over the control, not just on entry; if its handler
        // destroyed the control, nothing more is touched.
        if (!host.raiseMouseEnter())
            return;
    } else {
        m.mouseInside = false;
    }
    // While the space bar holds the press, moves change only mouseInside, which keyUp reads later.
    if (m.spaceDown)
        return;
    // Over the control without a press the look becomes Hot, and the tooltip is created only on
    // the change to Hot, so repeated moves do not create it again.
    if (m.mouseInside && !m.mouseDown) {
        if (m.state != ButtonState::Hot) {
            m.state = ButtonState::Hot;
            redraw();
            // A checked button is drawn, and kept, as pressed: it gets no tooltip.
            if (m.state != ButtonState::Down && m.enabled() && !m.popupShown)
                host.createTooltip();
        }
    } else if (m.mouseInside) {
        // Dragging back over the control with the button held shows Down again; dragging off shows
        // Normal without ending the press.
        setLook(ButtonState::Down);
    } else {
        setLook(ButtonState::Normal);
    }
}

void ButtonInteraction::mouseDown(qint16 button, qint16 shift, float x, float y) {
    press(button, shift, x, y);
}

// Records the press first so doubleClick can replay it. While the popup is showing, any button
// goes on past the next check, not just the left one.
bool ButtonInteraction::press(qint16 button, qint16 shift, float x, float y) {
    m.lastMouseDown = {button, shift, x, y};
    if (m.handPointer())
        host.showHandCursor();
    if (button != mx::LeftButton && !m.popupShown)
        return true; // another button draws nothing and raises nothing
    m.hasFocus = true;
    m.mouseDown = true;
    // A held space bar has already drawn Down and keeps it.
    if (!m.spaceDown)
        setLook(ButtonState::Down);
    // Without a popup menu the press raises MouseDown; with one it opens the menu instead, which
    // blocks until it closes. A press while popupShown is still set opens nothing; mouseUp clears
    // the flag, so the next press opens the menu again.
    if (!m.popupEnabled)
        return host.raiseMouseDown(button, shift, x, y);
    if (!m.popupShown)
        return showPopup();
    return true;
}

void ButtonInteraction::mouseUp(qint16 button, qint16 shift, float x, float y) {
    if (m.handPointer())
        host.showHandCursor();
    // Releases the capture that doubleClick took for this press.
    if (capturedByDoubleClick) {
        host.releaseMouseCapture();
        capturedByDoubleClick = false;
    }
    // A popup button resets its look on release and raises neither Click nor MouseUp.
    if (m.popupEnabled) {
        m.mouseDown = false;
        m.popupShown = false;
        m.state = ButtonState::Normal;
        redraw();
        return;
    }
    if (button == mx::LeftButton) {
        m.mouseDown = false;
        // The bounds are exclusive: on an 80-pixel-wide control a release at x = 0 or x = 80
        // counts as outside and raises no Click.
        if (x > 0 && x < m.width && y > 0 && y < m.height) {
            // Check toggles; Option first unchecks the other options of its group, then sets this
            // one.
            if (m.mode() == Mode::Check) {
                m.setValue(!m.value());
            } else if (m.mode() == Mode::Option) {
                host.uncheckOtherOptions();
                m.setValue(true);
            }
            m.state = ButtonState::Normal;
            redraw();
            // MouseUp follows Click only when the Click handler left the control alive; a release
            // outside, or with another button, raises MouseUp alone.
            if (!host.raiseClick())
                return;
        }
    }
    host.raiseMouseUp(button, shift, x, y);
}

void ButtonInteraction::doubleClick() {
    if (m.handPointer())
        host.showHandCursor();
    // Only a double click whose last press was the left button is handled; the capture taken here
    // lasts until mouseUp or endMouseCapture.
    if (m.lastMouseDown.button != mx::LeftButton)
        return;
    host.captureMouse();
    capturedByDoubleClick = true;
    m.state = ButtonState::Down;
    redraw();
    // The replayed press raises MouseDown or opens the menu; a double click opens the menu
    // once, however it was closed.
    const mx::MouseDownArgs replay = m.lastMouseDown;
    // DblClick is raised only when the replayed press left the control alive and the control has
    // no popup menu.
    if (press(replay.button, replay.shift, replay.x, replay.y) && !m.popupEnabled)
        host.raiseDblClick();
}

void ButtonInteraction::keyDown(qint16 keyCode, qint16 shift, bool autoRepeat) {
    switch (keyCode) {
    // Enter raises Click at once, on key down; KeyDown follows only if the control survives it.
    case mx::KeyEnter:
        if (!host.raiseClick())
            return;
        break;
    case mx::KeySpace:
        if (shift == mx::AltMask)
            return; // Alt+Space belongs to the window's system menu
        if (autoRepeat && m.spaceDown)
            break; // a held space bar presses once
        // With the mouse also held, the space bar only refreshes the look and leaves spaceDown
        // unset, so keyUp raises no Click.
        if (m.mouseDown) {
            setLook(m.mouseInside ? ButtonState::Down : ButtonState::Normal);
        } else {
            // A space press on its own changes a Check or Option value on key down; its Click
            // comes on key up.
            m.spaceDown = true;
            if (m.mode() == Mode::Check) {
                m.setValue(!m.value());
            } else if (m.mode() == Mode::Option) {
                host.uncheckOtherOptions();
                m.setValue(true);
            }
            setLook(ButtonState::Down);
        }
        // When the control lacks the mouse capture it takes it and records that, so keyUp,
        // focusOut and deactivation release it.
        if (!host.hasMouseCapture()) {
            host.releaseMouseCapture();
            host.captureMouse();
            capturedBySpace = true;
        }
        break;
    // Arrow keys move focus to the previous or next control and still raise KeyDown.
    case mx::KeyLeft:
    case mx::KeyUp:
        host.focusPrevious();
        break;
    case mx::KeyRight:
    case mx::KeyDown:
        host.focusNext();
        break;
    default:
        // Any other key cancels a held space press: spaceDown is cleared, so the later space
        // key-up raises no Click.
        if (m.spaceDown) {
            m.spaceDown = false;
            m.state = ButtonState::Normal;
            redraw();
        }
        break;
    }
    host.raiseKeyDown(keyCode, shift);
}

void ButtonInteraction::keyUp(qint16 keyCode, qint16 shift) {
    // Only the space bar is handled here; keyUp raises KeyUp for no other key.
    if (keyCode != mx::KeySpace)
        return;
    host.releaseMouseCapture();
    capturedBySpace = false;
    // If the mouse is still pressed over the control, the press goes on as a mouse press and no
    // Click is raised.
    if (m.mouseInside && m.mouseDown) {
        setLook(ButtonState::Down);
    } else {
        setLook(m.mouseInside ? ButtonState::Hot : ButtonState::Normal);
        // Click is raised only for a press that came from the space bar alone.
        if (!m.mouseDown && m.spaceDown && !host.raiseClick())
            return;
    }
    // The flags are cleared only after KeyUp, and only if its handler left the control alive.
    if (!host.raiseKeyUp(keyCode, shift))
        return;
    m.spaceDown = false;
    m.mouseDown = false;
}

void ButtonInteraction::keyPress(qint16 keyAscii) {
    host.raiseKeyPress(keyAscii);
}

void ButtonInteraction::accessKey(qint16 keyAscii) {
    // A disabled control ignores access keys.
    if (!m.enabled())
        return;
    // An access key ends a space press still held, so its key-up raises no Click.
    if (m.spaceDown) {
        m.spaceDown = false;
        m.mouseDown = false;
    }
    // For Check and Option buttons, Enter and Escape neither change the value nor raise Click,
    // while a command button clicks for any key.
    const bool enterOrEscape = keyAscii == mx::KeyEnter || keyAscii == mx::KeyEscape;
    if (m.mode() == Mode::Check) {
        if (enterOrEscape)
            return;
        m.setValue(!m.value());
    } else if (m.mode() == Mode::Option) {
        if (enterOrEscape)
            return;
        host.uncheckOtherOptions();
        m.setValue(true);
    }
    // Pending events are processed before Click is raised; false means the control was destroyed
    // meanwhile.
    if (!host.processPendingEvents())
        return;
    host.raiseClick();
}

void ButtonInteraction::focusIn() {
    m.hasFocus = true;
}

void ButtonInteraction::focusOut() {
    // Releases any capture first, then clears the press flags; the look returns to Hot only if the
    // holding window is active and the mouse is still over the control.
    endMouseCapture();
    m.hasFocus = m.mouseDown = m.spaceDown = false;
    m.state = m.parentActive && m.mouseInside ? ButtonState::Hot : ButtonState::Normal;
    redraw();
}

void ButtonInteraction::windowActivation(bool active) {
    // Activation only records the active window; deactivation ends captures and every press. Both
    // reset the look to Normal, even with the mouse over the control, until the next move.
    if (active) {
        m.parentActive = true;
    } else {
        endMouseCapture();
        m.mouseDown = m.spaceDown = m.hasFocus = m.parentActive = false;
    }
    m.state = ButtonState::Normal;
    redraw();
}

void ButtonInteraction::mouseLeave() {
    m.mouseInside = false;
    // showPopup sets popupJustShown before opening the menu; the leave that follows is absorbed
    // here and marks the menu as shown, and a later leave clears popupShown.
    if (m.popupEnabled) {
        if (m.popupJustShown) {
            // The first leave after opening belongs to the menu taking the mouse.
            m.popupJustShown = false;
            m.popupShown = true;
            return;
        }
        m.popupShown = false;
    }
    if (m.spaceDown)
        return; // the space bar holds the look
    // MouseLeave is raised after the look change; it is never raised while the space bar holds the
    // press.
    setLook(ButtonState::Normal);
    host.raiseMouseLeave();
}

void ButtonInteraction::redrawForSystemChange() {
    redraw();
}

bool ButtonInteraction::showPopup() {
    // Refreshes the client size first because the placement uses the model's width and height.
    host.refreshClientSize();
    m.popupJustShown = true;
    const auto placement = mx::popupPlacement(m.popupAlign, m.width, m.height, m.popupFlags);
    // An unknown alignment shows nothing and is not treated as destruction.
    if (!placement) {
        m.popupJustShown = false;
        return true;
    }
    // showPopupMenu returns when the menu closes; false means the control was destroyed, so the
    // model is left alone.
    if (!host.showPopupMenu(*placement))
        return false;
    // If the cursor is still over the control, popupShown stays set, so the next press does not
    // reopen the menu; otherwise every press flag is cleared and the look returns to Normal.
    if (host.isUnderCursor()) {
        m.popupShown = true;
    } else {
        m.mouseDown = m.mouseInside = m.spaceDown = m.popupShown = m.popupJustShown = false;
        m.state = ButtonState::Normal;
        redraw();
    }
    return true;
}
