#include "shell/ui/BigButton.h"

#include <QFocusEvent>
#include <QPainter>

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent)
    : QAbstractButton(parent), m_picture(picture) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pressed: the face sinks by a pixel; hovered: it lights up a little.
    const QPoint offset = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    p.drawPixmap(offset, m_picture);
    if (m_hovered && !isDown()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(rect(), QColor(255, 255, 255, 40));
    }
    if (hasFocus() && m_keyboardFocus) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPen pen(QColor(0x1e, 0x6f, 0xc8, 120), 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRoundedRect(rect().adjusted(6, 6, -7, -7), 10, 10);
    }
}

void PictureButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}
