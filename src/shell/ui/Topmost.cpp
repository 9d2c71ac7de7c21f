#include "shell/ui/Topmost.h"

#include <QWidget>

bool setTopmost(QWidget* window, bool topmost) {
    if (!window)
        return false;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // Changing window flags hides a shown window; bring it back as it was.
    if (visible)
        window->show();
    return topmost && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
