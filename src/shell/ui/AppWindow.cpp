#include "shell/ui/AppWindow.h"

#include "shell/ui/WindowRegistry.h"

#include <QCloseEvent>

AppWindow::AppWindow(QWidget* parent) : QWidget(parent) {
    // Lets a style sheet paint the window background, as a skin expects.
    setAttribute(Qt::WA_StyledBackground);
}

void AppWindow::unload() {
    WindowRegistry::unload(this);
}

void AppWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    WindowRegistry::unload(this);
}
