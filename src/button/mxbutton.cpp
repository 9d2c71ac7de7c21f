/*
 * Wraps a ButtonModel in a Qt widget that shows the model's drawing. The constructor hooks the
 * model's redraw, region, notice, window-state and resize callbacks back onto the widget, so a
 * model setter ends in Redraw() painting the software surface and updating the window mask.
 * Properties travel through a property bag, with the widget's pixel size stored as a 0.01 mm
 * extent and turned back into pixels by sizeFromExtent. paintEvent only copies the surface, and
 * the model's width and height are refreshed from the widget before each drawing or load.
 */
#include "button/mxbutton.h"

#include "button/ButtonProperties.h"
#include "button/ButtonRenderer.h"
#include "platform/MessageBox.h"
#include "platform/ui/UrlOpener.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

constexpr double kHimetricPerPixel = 2540.0 / 96.0; // 0.01 mm per pixel at 96 dpi

// Mouse pointer codes of the control window and the cursors they stand for.
Qt::CursorShape cursorShape(qint16 code) {
    // Codes 5 and 15 share the four-way size cursor; any code not listed, such as 4, falls back to
    // the arrow.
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

} // namespace

mxbutton::mxbutton(QWidget* parent) : QWidget(parent) {
    // The surface covers the whole client area, so Qt need not clear the background before
    // paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_model.ambientFont = font();
    m_model.onRedraw = [this] { Redraw(); };
    m_model.onRebuildRegion = [this] { rebuildRegion(); };
    m_model.onNotice = [this](const QString& name) { emit propertyChanged(name); };
    m_model.onWindowStateChanged = [this] { syncWindowState(); };
    m_model.onResizeRequest = [this](int w, int h) {
        // Asking for the size the widget already has does not resize it, so no extra resize event
        // reaches setClientSize.
        if (size() != QSize(w, h))
            resize(w, h);
    };
    m_model.width = width();
    m_model.height = height();
}

mxbutton::~mxbutton() {
    // Clears the model's menu and default-action pointers before the widget goes away.
    UnsetPopupMenu();
}

void mxbutton::initNew(const QString& displayName) {
    m_model.initNew(displayName);
}

void mxbutton::readProperties(const ButtonPropertyBag& bag) {
    // The widget's size and top-level window are copied into the model first, so the load steps
    // see the current values.
    m_model.width = width();
    m_model.height = height();
    m_model.parentWindow = window();
    m_model.readProperties(bag);
}

void mxbutton::writeProperties(ButtonPropertyBag& bag) const {
    // Example: 100 pixels store as round(100 × 26.458) = 2646, and sizeFromExtent turns 2646 back
    // into 100 pixels.
    bag.writeProperty(QStringLiteral("_extentx"),
                      QVariant::fromValue(qint32(std::lround(width() * kHimetricPerPixel))));
    bag.writeProperty(QStringLiteral("_extenty"),
                      QVariant::fromValue(qint32(std::lround(height() * kHimetricPerPixel))));
    m_model.writeProperties(bag);
}

QSize mxbutton::sizeFromExtent(const ButtonPropertyBag& bag) {
    const QVariant x = bag.readProperty(QStringLiteral("_extentx"));
    const QVariant y = bag.readProperty(QStringLiteral("_extenty"));
    bool okX = false, okY = false;
    const int ex = x.toInt(&okX);
    const int ey = y.toInt(&okY);
    // A missing, non-numeric, zero or negative extent gives an invalid QSize, which tells the
    // caller the bag has no usable size.
    if (!okX || !okY || ex <= 0 || ey <= 0)
        return {};
    return {int(std::lround(ex / kHimetricPerPixel)), int(std::lround(ey / kHimetricPerPixel))};
}

void mxbutton::Redraw() {
    // The model draws at its own width and height, so these are refreshed from the widget before
    // drawing.
    m_model.width = width();
    m_model.height = height();
    ::Redraw(m_model, m_surface);
    // Painters may hand the window a new region while drawing.
    if (mask() != m_model.windowRegion)
        setMask(m_model.windowRegion);
    // Schedules paintEvent, which copies the surface that was just drawn.
    update();
}

void mxbutton::rebuildRegion() {
    m_model.width = width();
    m_model.height = height();
    // The region is computed at the fresh size and kept in the model, so Redraw can compare the
    // mask against it.
    m_model.windowRegion = BuildRegion(m_model);
    setMask(m_model.windowRegion);
}

void mxbutton::syncWindowState() {
    // The QWidget's enabled state and font mirror the model's, so Qt's input handling and font
    // inheritance follow the model.
    QWidget::setEnabled(m_model.enabled());
    QWidget::setFont(m_model.font());
    // The cursor is chosen in this order: the hand when both hand flags hold, then a custom icon
    // when one is set, then the default (unset, so the parent's cursor shows), then a mapped
    // shape. A custom pointer with a null icon falls through to cursorShape.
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
    Redraw();
}

void mxbutton::ambientBackColorChanged() {
    Redraw();
}

void mxbutton::SetPopupMenu(QObject* Menu, qint32 Align, const QVariant& FLAGS,
                            QObject* DefaultMenu) {
    auto* menu = qobject_cast<QMenu*>(Menu);
    // A non-menu object leaves the earlier popup settings as they were.
    if (!menu)
        return;
    m_model.popupMenu = menu;
    m_model.popupAlign = Align;
    // The flags are converted with toInt, so a non-numeric variant stores 0.
    m_model.popupFlags = FLAGS.toInt();
    m_model.popupDefault = qobject_cast<QAction*>(DefaultMenu);
    m_model.popupEnabled = true;
}

void mxbutton::UnsetPopupMenu() {
    m_model.popupMenu = nullptr;
    m_model.popupDefault = nullptr;
    m_model.popupEnabled = false;
    m_model.popupShown = false;
}

void mxbutton::OpenWebsite(const QString& sAddress) {
    platform::openUrl(sAddress);
}

void mxbutton::About() {
    platform::msgBox(QStringLiteral("MXButton v 1.02\nOwner-drawn push button with fourteen "
                                    "styles, pictures, check and option modes."),
                     QStringLiteral("About"), platform::MsgIcon::Information);
}

void mxbutton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source composition writes the surface's pixels as they are, alpha included, instead of
    // blending them over what is already there.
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
    // While the widget is hidden, its own Qt tooltip carries the model's text.
    setToolTip(m_model.toolTip());
}
