#pragma once

#include "button/ButtonModel.h"

#include <QImage>
#include <QVariant>
#include <QWidget>

class ButtonPropertyBag;

// The owner-drawn push button. It keeps its state in a ButtonModel, redraws into a software
// surface (ARGB32, the client size) whenever the model asks for it, and paints by copying
// that surface; its window mask is the style's region. Properties are read and written
// through model(); the setters there redraw the widget.
class mxbutton : public QWidget {
    Q_OBJECT
public:
    explicit mxbutton(QWidget* parent = nullptr);
    ~mxbutton() override;

    ButtonModel& model() { return m_model; }
    const ButtonModel& model() const { return m_model; }
    const QImage& surface() const { return m_surface; }

    // Values of a control newly placed on a form (its caption is displayName).
    void initNew(const QString& displayName);
    // Loads the control from its stored properties and runs the load steps.
    void readProperties(const ButtonPropertyBag& bag);
    // Stores the control's properties, with the host's "_extentx"/"_extenty" (0.01 mm).
    void writeProperties(ButtonPropertyBag& bag) const;
    // The pixel size recorded in a bag's extent, or an invalid size when it has none.
    static QSize sizeFromExtent(const ButtonPropertyBag& bag);

    // Full repaint of the current look into the surface, then onto the screen.
    void Redraw();

    // Host ambient changes.
    void setAmbientDisplayAsDefault(bool isDefault);
    void ambientBackColorChanged();

    // Public methods of the control.
    // Menu must be a QMenu (anything else is ignored); Align 0..7 places it; FLAGS is passed
    // with it; DefaultMenu is the QAction shown as the menu's default item, or none.
    void SetPopupMenu(QObject* Menu, qint32 Align, const QVariant& FLAGS = 0,
                      QObject* DefaultMenu = nullptr);
    void UnsetPopupMenu();
    void OpenWebsite(const QString& sAddress);
    void About();
    WId hWnd() { return winId(); }

signals:
    void Click();
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y); // declared, never raised
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyUp(qint16 KeyCode, qint16 Shift);
    void KeyPress(qint16& KeyAscii);
    // A property changed (its name), for a designer marking the form as modified.
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildRegion();
    void syncWindowState();

    ButtonModel m_model;
    QImage m_surface;
};
