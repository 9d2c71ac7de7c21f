/*
 * Hosts a ButtonModel in a Qt widget and routes its input through m_interaction, with the widget
 * serving as that interaction's host. The constructor wires the model's callbacks and installs the
 * bevel painter and accessibility. Qt mouse, key and focus events are turned into the control's
 * button, shift and key codes and handed to m_interaction, which calls back the host methods here
 * for capture, focus, popup menu, tooltip and the raise* signals. updateShortcuts grabs the
 * access-key, default Enter and cancel Escape shortcuts, and event() maps their ids back to keys.
 * Callbacks that may run user code report with false that the widget was destroyed meanwhile.
 */
#include "button/ui/mxbutton.h"

#include "button/ButtonProperties.h"
#include "button/ButtonRenderer.h"
#include "button/ui/ButtonAccessible.h"
#include "button/ui/ButtonTooltip.h"
#include "button/ui/WidgetStyleBevel.h"
#include "platform/MessageBox.h"
#include "platform/ui/UrlOpener.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

constexpr double kHimetricPerPixel = 2540.0 / 96.0; // 0.01 mm per pixel at 96 dpi

// Mouse pointer codes of the control window and the cursors they stand for.
Qt::CursorShape cursorShape(qint16 code) {
    switch (code) {
    case 1:
        return Qt::ArrowCursor;
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

qint16 buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return mx::LeftButton;
    case Qt::RightButton:
        return mx::RightButton;
    case Qt::MiddleButton:
        return mx::MiddleButton;
    default:
        return 0;
    }
}

qint16 shiftCode(Qt::KeyboardModifiers modifiers) {
    qint16 shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= mx::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= mx::CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= mx::AltMask;
    return shift;
}

} // namespace

mxbutton::mxbutton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // With tracking on, mouseMoveEvent reaches the interaction for every move over the button, not
    // only while a mouse button is held.
    setMouseTracking(true);
    // Both installers guard against running twice, so every button can call them.
    installWidgetStyleBevel();
    installButtonAccessibility();
    m_model.ambientFont = font();
    m_model.onRedraw = [this] { redraw(); };
    m_model.onRebuildRegion = [this] { rebuildRegion(); };
    m_model.onNotice = [this](const QString& name) {
        // A caption change can change the access key, so the Alt shortcut is grabbed again before
        // the notice goes out.
        if (name == QLatin1String("Caption"))
            updateShortcuts();
        emit propertyChanged(name);
    };
    m_model.onWindowStateChanged = [this] { syncWindowState(); };
    m_model.onResizeRequest = [this](int w, int h) {
        if (size() != QSize(w, h))
            resize(w, h);
    };
    m_model.width = width();
    m_model.height = height();
}

mxbutton::~mxbutton() {
    // Teardown order: the popup pointers are cleared, the hooks unwired and any mouse grab
    // released, and then the tooltip, which filters this widget's events, is deleted.
    unsetPopupMenu();
    m_hooks.unwire();
    if (mouseGrabber() == this)
        releaseMouse();
    delete m_tooltip;
}

void mxbutton::initNew(const QString& displayName) {
    m_model.initNew(displayName);
}

void mxbutton::readProperties(const ButtonPropertyBag& bag) {
    m_model.width = width();
    m_model.height = height();
    m_model.parentWindow = window();
    m_model.readProperties(bag);
    // The shortcuts follow the loaded caption's access key.
    updateShortcuts();
    // Qt reports the mouse leaving a widget on every platform.
    m_model.canTrackLeave = m_model.userMode;
    // The hooks are wired by user mode and by whether the themed style is in use; deliverHooked
    // passes on only the messages they receive.
    m_hooks.wire(m_model.userMode, mx::queryThemed(m_model));
    // The model starts out with its window's active state only in user mode; otherwise
    // parentActive is false.
    m_model.parentActive = m_model.userMode && isActiveWindow();
}

void mxbutton::writeProperties(ButtonPropertyBag& bag) const {
    bag.writeProperty(QStringLiteral("_extentx"),
                      QVariant::fromValue(qint32(std::lround(width() * kHimetricPerPixel))));
    bag.writeProperty(QStringLiteral("_extenty"),
                      QVariant::fromValue(qint32(std::lround(height() * kHimetricPerPixel))));
    m_model.writeProperties(bag);
}

// The inverse of writeProperties' conversion: 2646 reads back as 100 pixels, and missing or
// non-positive values give an invalid size.
QSize mxbutton::sizeFromExtent(const ButtonPropertyBag& bag) {
    const QVariant x = bag.readProperty(QStringLiteral("_extentx"));
    const QVariant y = bag.readProperty(QStringLiteral("_extenty"));
    bool okX = false, okY = false;
    const int ex = x.toInt(&okX);
    const int ey = y.toInt(&okY);
    if (!okX || !okY || ex <= 0 || ey <= 0)
        return {};
    return {int(std::lround(ex / kHimetricPerPixel)), int(std::lround(ey / kHimetricPerPixel))};
}

void mxbutton::redraw() {
    m_model.width = width();
    m_model.height = height();
    // m_redrawCache draws the model into m_surface; event() clears the cache when the platform's
    // style or palette changes.
    m_redrawCache.redraw(m_model, m_surface);
    // Painters may hand the window a new region while drawing.
    if (mask() != m_model.windowRegion)
        setMask(m_model.windowRegion);
    update();
}

void mxbutton::rebuildRegion() {
    m_model.width = width();
    m_model.height = height();
    // buildRegion works from the width and height just copied into the model.
    m_model.windowRegion = buildRegion(m_model);
    setMask(m_model.windowRegion);
}

void mxbutton::syncWindowState() {
    QWidget::setEnabled(m_model.enabled());
    QWidget::setFont(m_model.font());
    if (m_model.handPointer() && m_model.handCursor)
        setCursor(Qt::PointingHandCursor);
    else if (m_model.mousePointer() == mx::PointerCustom && !m_model.mouseIcon().isNull())
        setCursor(QCursor(QPixmap::fromImage(m_model.mouseIcon())));
    else if (m_model.mousePointer() == mx::PointerDefault)
        unsetCursor();
    else
        setCursor(cursorShape(m_model.mousePointer()));
}

void mxbutton::setAmbientDisplayAsDefault(bool isDefault) {
    m_model.isDefault = isDefault;
    redraw();
}

void mxbutton::ambientBackColorChanged() {
    redraw();
}

void mxbutton::setPopupMenu(QObject* menu, qint32 alignment, const QVariant& flags,
                            QObject* defaultItem) {
    auto* popup = qobject_cast<QMenu*>(menu);
    if (!popup)
        return;
    m_model.popupMenu = popup;
    m_model.popupAlign = alignment;
    m_model.popupFlags = flags.toInt();
    m_model.popupDefault = qobject_cast<QAction*>(defaultItem);
    m_model.popupEnabled = true;
}

void mxbutton::unsetPopupMenu() {
    m_model.popupMenu = nullptr;
    m_model.popupDefault = nullptr;
    m_model.popupEnabled = false;
    m_model.popupShown = false;
}

void mxbutton::openWebsite(const QString& address) {
    platform::openUrl(address);
}

void mxbutton::about() {
    platform::msgBox(QStringLiteral("MXButton v 1.02\nOwner-drawn push button with fourteen "
                                    "styles, pictures, check and option modes."),
                     QStringLiteral("About"), platform::MsgIcon::Information);
}

void mxbutton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_surface);
}

void mxbutton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_model.setClientSize(width(), height());
}

void mxbutton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The control's own tooltip replaces the host's.
    setToolTip(QString());
}

void mxbutton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    setToolTip(m_model.toolTip());
}

// ---- input ----

bool mxbutton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Enter on a focused button clicks that button, not the window's default one.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override keeps Return and Enter from firing window shortcuts, another
        // button's default grab included, so the key reaches keyPressEvent here.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Shortcut: {
        const int id = static_cast<QShortcutEvent*>(event)->shortcutId();
        qint16 key = 0;
        // The shortcut id picks the key: Escape for the cancel grab, Enter for either Enter grab,
        // and otherwise the access key. With no access key the code stays 0, the same value
        // click() passes.
        if (id == m_escapeShortcut)
            key = mx::KeyEscape;
        else if (id == m_enterShortcuts[0] || id == m_enterShortcuts[1])
            key = mx::KeyEnter;
        else if (!m_model.accessKey().isNull())
            key = qint16(m_model.accessKey().unicode());
        m_interaction.accessKey(key);
        return true;
    }
    default:
        break;
    }
    // QWidget::event can run handlers that delete this widget, so nothing here touches members
    // once the guard is null.
    QPointer<mxbutton> self(this);
    const bool handled = QWidget::event(event);
    if (!self)
        return handled;
    // The hooked messages reach the control after the windows' own handling: activation
    // through the holding window's own handling of it, the rest after this window's.
    switch (event->type()) {
    case QEvent::ThemeChange:
    case QEvent::StyleChange:
    case QEvent::ApplicationPaletteChange:
        m_redrawCache.clear(); // the themed style draws with the platform's style
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::WindowActivate:
        deliverHooked(HookedMessage::Activation, true);
        break;
    case QEvent::WindowDeactivate:
        deliverHooked(HookedMessage::Activation, false);
        break;
    case QEvent::Leave:
        deliverHooked(HookedMessage::MouseLeave);
        break;
    case QEvent::ThemeChange:
    case QEvent::StyleChange:
        deliverHooked(HookedMessage::ThemeChanged);
        break;
    case QEvent::ApplicationPaletteChange:
        deliverHooked(HookedMessage::SystemColorsChanged);
        break;
    default:
        break;
    }
    return handled;
}

void mxbutton::deliverHooked(HookedMessage message, bool active) {
    // Messages that the hooks were not wired for are dropped.
    if (!m_hooks.receives(message))
        return;
    switch (message) {
    case HookedMessage::Activation:
        m_interaction.windowActivation(active);
        break;
    case HookedMessage::MouseLeave:
        m_interaction.mouseLeave();
        break;
    case HookedMessage::ThemeChanged:
    case HookedMessage::SystemColorsChanged:
        m_interaction.redrawForSystemChange();
        break;
    }
}

void mxbutton::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    // Qt buttons other than left, right and middle give code 0; the position is passed as pixel
    // floats.
    m_interaction.mouseDown(buttonCode(event->button()), shiftCode(event->modifiers()),
                            float(p.x()), float(p.y()));
}

void mxbutton::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    m_interaction.mouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()),
                          float(p.y()));
}

void mxbutton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The double click stands for the second press; the last press's arguments are replayed.
    Q_UNUSED(event);
    m_interaction.doubleClick();
}

void mxbutton::mouseMoveEvent(QMouseEvent* event) {
    // The interaction only learns inside or outside, by contains(), which also honours the mask
    // and any covering widgets.
    m_interaction.mouseMove(contains(event->position().toPoint()));
}

void mxbutton::keyPressEvent(QKeyEvent* event) {
    const qint16 code = mx::keyCodeOf(event->key());
    const qint16 shift = shiftCode(event->modifiers());
    QPointer<mxbutton> self(this);
    // keyDown may run user code that deletes the widget, so keyPress follows only if self
    // survives.
    m_interaction.keyDown(code, shift, event->isAutoRepeat());
    const QString text = event->text();
    // A character goes on only without Alt and only below 0x8000, so that it stays positive as a
    // qint16; for example "a" passes 97.
    if (self && !text.isEmpty() && !(shift & mx::AltMask) && text.at(0).unicode() < 0x8000)
        m_interaction.keyPress(qint16(text.at(0).unicode()));
}

void mxbutton::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat())
        return; // a held key repeats its press, not its release
    // The release is mapped to key and shift codes the same way as the press.
    m_interaction.keyUp(mx::keyCodeOf(event->key()), shiftCode(event->modifiers()));
}

void mxbutton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The base handler runs first, then the interaction's focus handling.
    m_interaction.focusIn();
}

void mxbutton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_interaction.focusOut();
}

bool mxbutton::contains(const QPoint& local) const {
    // Three tests: the point lies in the rectangle, it lies in the mask when there is one, and the
    // window finds this widget at that point, so a sibling lying over the button makes the result
    // false.
    if (!rect().contains(local))
        return false;
    if (!mask().isEmpty() && !mask().contains(local))
        return false;
    const QWidget* top = window();
    if (top == this)
        return true;
    return top->childAt(mapTo(top, local)) == this;
}

// ---- default and cancel buttons, access key ----

void mxbutton::updateShortcuts() {
    // The old grab is released before a new one is taken; an id of 0 means no grab.
    if (m_accessKeyShortcut)
        releaseShortcut(m_accessKeyShortcut);
    m_accessKeyShortcut = 0;
    const QChar key = m_model.accessKey();
    if (!key.isNull())
        m_accessKeyShortcut = grabShortcut(QKeySequence(QStringLiteral("Alt+") + key.toUpper()));

    for (int& id : m_enterShortcuts) {
        if (id)
            releaseShortcut(id);
        id = 0;
    }
    // Return and Enter are grabbed only while the button is the default one, and Escape only while
    // it is the cancel button.
    if (m_defaultButton) {
        m_enterShortcuts[0] = grabShortcut(QKeySequence(Qt::Key_Return));
        m_enterShortcuts[1] = grabShortcut(QKeySequence(Qt::Key_Enter));
    }
    if (m_escapeShortcut)
        releaseShortcut(m_escapeShortcut);
    m_escapeShortcut = m_cancelButton ? grabShortcut(QKeySequence(Qt::Key_Escape)) : 0;
}

void mxbutton::setDefaultButton(bool isDefault) {
    m_defaultButton = isDefault;
    updateShortcuts();
    // Being the default button also draws the button as default, through the ambient flag.
    setAmbientDisplayAsDefault(isDefault);
}

void mxbutton::setCancelButton(bool isCancel) {
    m_cancelButton = isCancel;
    updateShortcuts();
}

void mxbutton::click() {
    // Key 0 takes the same path as a shortcut on a button with no access key.
    m_interaction.accessKey(0);
}

QWidget* mxbutton::tooltipWindow() const {
    return m_tooltip;
}

// ---- ButtonHost ----

bool mxbutton::isUnderCursor() {
    // The global cursor position is mapped to local coordinates and put through the same hit test
    // used for mouse moves.
    return contains(mapFromGlobal(QCursor::pos()));
}

void mxbutton::showHandCursor() {
    // The cursor is set only when the hand cursor is on and not already showing.
    if (m_model.handCursor && cursor().shape() != Qt::PointingHandCursor)
        setCursor(Qt::PointingHandCursor);
}

bool mxbutton::hasMouseCapture() {
    return mouseGrabber() == this;
}

void mxbutton::captureMouse() {
    // Only a visible widget takes the mouse grab.
    if (isVisible())
        grabMouse();
}

void mxbutton::releaseMouseCapture() {
    if (mouseGrabber() == this)
        releaseMouse();
}

void mxbutton::focusPrevious() {
    // Moves focus along the window's tab chain.
    focusNextPrevChild(false);
}

void mxbutton::focusNext() {
    focusNextPrevChild(true);
}

bool mxbutton::processPendingEvents() {
    QPointer<mxbutton> self(this);
    // Queued events may delete the widget; the result is false if they did.
    QCoreApplication::processEvents();
    return !self.isNull();
}

void mxbutton::uncheckOtherOptions() {
    QWidget* top = window();
    // Searches the whole window but acts only on option-mode buttons sharing this widget's parent,
    // so each parent holds its own option group; setValue(false) goes through their models, whose
    // setters redraw them.
    for (mxbutton* other : top->findChildren<mxbutton*>()) {
        if (other != this && other->parentWidget() == parentWidget() &&
            other->model().mode() == mx::Mode::Option)
            other->model().setValue(false);
    }
}

void mxbutton::refreshClientSize() {
    // Updates the model's size without drawing anything.
    m_model.width = width();
    m_model.height = height();
}

bool mxbutton::showPopupMenu(const mx::PopupPlacement& placement) {
    auto* menu = qobject_cast<QMenu*>(m_model.popupMenu.data());
    if (!menu)
        return true;
    menu->setDefaultAction(qobject_cast<QAction*>(m_model.popupDefault.data()));
    // popupTopLeft places the menu from the placement and the menu's preferred size in local
    // coordinates; the result is mapped to global for exec.
    const QPoint topLeft = mapToGlobal(mx::popupTopLeft(placement, menu->sizeHint()));
    QPointer<mxbutton> self(this);
    // A connected slot may change the menu or delete the button before it opens; exec then blocks
    // until the menu closes, and the button can be gone afterwards too.
    emit popupAboutToOpen(topLeft);
    if (!self)
        return false;
    menu->exec(topLeft);
    return !self.isNull();
}

void mxbutton::createTooltip() {
    // The previous tip is deleted first; the new one watches this widget and starts its wake-up
    // wait at once.
    delete m_tooltip;
    m_tooltip = new ButtonTooltip(this, ButtonTooltip::Settings::of(m_model));
}

bool mxbutton::raiseClick() {
    QPointer<mxbutton> self(this);
    // Emits, then reports whether the widget survived the connected slots, so the interaction can
    // stop when it did not.
    emit clicked();
    return !self.isNull();
}

bool mxbutton::raiseDblClick() {
    QPointer<mxbutton> self(this);
    emit doubleClicked();
    return !self.isNull();
}

bool mxbutton::raiseMouseEnter() {
    QPointer<mxbutton> self(this);
    emit mouseEntered();
    return !self.isNull();
}

bool mxbutton::raiseMouseLeave() {
    QPointer<mxbutton> self(this);
    emit mouseLeft();
    return !self.isNull();
}

bool mxbutton::raiseMouseDown(qint16 button, qint16 shift, float x, float y) {
    QPointer<mxbutton> self(this);
    emit mousePressed(button, shift, x, y);
    return !self.isNull();
}

bool mxbutton::raiseMouseUp(qint16 button, qint16 shift, float x, float y) {
    QPointer<mxbutton> self(this);
    emit mouseReleased(button, shift, x, y);
    return !self.isNull();
}

bool mxbutton::raiseKeyDown(qint16 keyCode, qint16 shift) {
    QPointer<mxbutton> self(this);
    emit keyPressed(keyCode, shift);
    return !self.isNull();
}

bool mxbutton::raiseKeyUp(qint16 keyCode, qint16 shift) {
    QPointer<mxbutton> self(this);
    emit keyReleased(keyCode, shift);
    return !self.isNull();
}

// Like the other raise methods, this returns false when a connected slot destroyed the widget.
bool mxbutton::raiseKeyPress(qint16 keyAscii) {
    QPointer<mxbutton> self(this);
    emit characterTyped(keyAscii);
    return !self.isNull();
}
