#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the notification opens: its right edge on the screen's right edge and its bottom
// edge just above a panel at the bottom of the screen. The height of that panel is what the
// available area leaves free below it; a panel at the top or on a side leaves nothing free
// below, so the notification then sits in the very corner of the screen.
QPoint notificationPosition(const QRect& screen, const QRect& available, const QSize& size);
