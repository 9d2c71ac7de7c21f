#pragma once

#include "button/ButtonHooks.h"
#include "button/ButtonInteraction.h"
#include "button/ButtonModel.h"
#include "button/ButtonRedrawCache.h"

#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class ButtonPropertyBag;
class ButtonTooltip;

// The owner-drawn push button. It keeps its state in a ButtonModel, redraws into a software
// surface (opaque, premultiplied ARGB32, the client size) whenever the model asks for it, and
// paints by copying that surface; its window mask is the style's region. Properties are read
// and written through model(); the setters there redraw the widget. Mouse, keyboard, focus and
// the holding window's activation drive the look through a ButtonInteraction.
class mxbutton : public QWidget, private ButtonHost {
    Q_OBJECT
public:
    explicit mxbutton(QWidget* parent = nullptr);
    ~mxbutton() override;

    ButtonModel& model() { return m_model; }
    const ButtonModel& model() const { return m_model; }
    const QImage& surface() const { return m_surface; }

    // Values of a control newly placed on a form (its caption is displayName).
    void initNew(const QString& displayName);
    // Loads the control from its stored properties and runs the load steps; a running control
    // (model().userMode) then wires its window hooks.
    void readProperties(const ButtonPropertyBag& bag);
    // Stores the control's properties, with the host's "_extentx"/"_extenty" (0.01 mm).
    void writeProperties(ButtonPropertyBag& bag) const;
    // The pixel size recorded in a bag's extent, or an invalid size when it has none.
    static QSize sizeFromExtent(const ButtonPropertyBag& bag);

    // Full repaint of the current look into the surface, then onto the screen.
    void redraw();

    // Host ambient changes.
    void setAmbientDisplayAsDefault(bool isDefault);
    void ambientBackColorChanged();

    // The holding window's default button takes Enter, its cancel button Escape, wherever the
    // focus is in that window.
    void setDefaultButton(bool isDefault);
    void setCancelButton(bool isCancel);

    // Acts as a completed click: toggles a check button, selects an option button, raises
    // Click (what assistive technology's press action does).
    void click();

    const ButtonHooks& hooks() const { return m_hooks; }
    const ButtonRedrawCache& redrawCache() const { return m_redrawCache; }
    // The control's current tooltip window, or none.
    QWidget* tooltipWindow() const;

    // Public methods of the control.
    // menu must be a QMenu (anything else is ignored); alignment 0..7 places it; flags is
    // passed with it; defaultItem is the QAction shown as the menu's default item, or none.
    void setPopupMenu(QObject* menu, qint32 alignment, const QVariant& flags = 0,
                      QObject* defaultItem = nullptr);
    void unsetPopupMenu();
    void openWebsite(const QString& address);
    void about();
    WId nativeWindowId() { return winId(); }

signals:
    void clicked();
    void doubleClicked();
    void mouseEntered();
    void mouseLeft();
    void mouseMoved(qint16 button, qint16 shift, float x, float y); // declared, never raised
    void mousePressed(qint16 button, qint16 shift, float x, float y);
    void mouseReleased(qint16 button, qint16 shift, float x, float y);
    void keyPressed(qint16 keyCode, qint16 shift);
    void keyReleased(qint16 keyCode, qint16 shift);
    // A character typed on the focused button (its code).
    void characterTyped(qint16 keyAscii);
    // A property changed (its name), for a designer marking the form as modified.
    void propertyChanged(const QString& name);
    // The popup menu is about to open at a top-left corner in global coordinates.
    void popupAboutToOpen(const QPoint& topLeft);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuildRegion();
    void syncWindowState();
    void updateShortcuts();
    void deliverHooked(HookedMessage message, bool active = false);
    bool contains(const QPoint& local) const;

    // ButtonHost
    bool isUnderCursor() override;
    void showHandCursor() override;
    bool hasMouseCapture() override;
    void captureMouse() override;
    void releaseMouseCapture() override;
    void focusPrevious() override;
    void focusNext() override;
    bool processPendingEvents() override;
    void uncheckOtherOptions() override;
    void refreshClientSize() override;
    bool showPopupMenu(const mx::PopupPlacement& placement) override;
    void createTooltip() override;
    bool raiseClick() override;
    bool raiseDblClick() override;
    bool raiseMouseEnter() override;
    bool raiseMouseLeave() override;
    bool raiseMouseDown(qint16 button, qint16 shift, float x, float y) override;
    bool raiseMouseUp(qint16 button, qint16 shift, float x, float y) override;
    bool raiseKeyDown(qint16 keyCode, qint16 shift) override;
    bool raiseKeyUp(qint16 keyCode, qint16 shift) override;
    bool raiseKeyPress(qint16 keyAscii) override;

    ButtonModel m_model;
    QImage m_surface;
    ButtonRedrawCache m_redrawCache;
    ButtonInteraction m_interaction{m_model, *this};
    ButtonHooks m_hooks;
    QPointer<ButtonTooltip> m_tooltip;
    bool m_defaultButton = false;
    bool m_cancelButton = false;
    int m_accessKeyShortcut = 0;
    int m_enterShortcuts[2] = {0, 0};
    int m_escapeShortcut = 0;
};
