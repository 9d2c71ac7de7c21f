/*
 * Places a window of the given size in the screen's bottom-right corner, lifted above any bottom
 * panel.
 */
#include "update/NotificationPlacement.h"

#include <algorithm>

QPoint notificationPosition(const QRect& screen, const QRect& available, const QSize& size) {
    const int panelHeight = std::max(0, screen.bottom() - available.bottom());
    return QPoint(screen.right() + 1 - size.width(),
                  screen.bottom() + 1 - panelHeight - size.height());
}
