#include "shell/ui/AppWindow.h"

#include "shell/Navigator.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/Skin.h"
#include "shell/ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>

AppWindow::AppWindow(QWidget* parent) : QWidget(parent) {
    // Lets a style sheet paint the window background, as a skin expects.
    setAttribute(Qt::WA_StyledBackground);
    // The windows' looks are light; their texts must not take a dark desktop theme's colours.
    setPalette(skinPalette());
    // The icon a window carries on task bars and switchers, whatever window it is.
    static const QIcon icon = programIcon();
    setWindowIcon(icon);
}

void AppWindow::unload() {
    WindowRegistry::unload(this);
}

void AppWindow::returnToMain() {
    Navigator::go(Destination::Main);
    unload();
}

void AppWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    WindowRegistry::unload(this);
}

void AppWindow::paintEvent(QPaintEvent* event) {
    if (!m_quietBackdrop || !styleSheet().isEmpty()) {
        QWidget::paintEvent(event);
        return;
    }
    paintQuietBackdrop(*this);
}

void paintQuietBackdrop(QWidget& surface) {
    QPainter p(&surface);
    QLinearGradient face(0, 0, 0, surface.height());
    face.setColorAt(0, QColor(0xf8, 0xfb, 0xfe));
    face.setColorAt(1, QColor(0xe4, 0xee, 0xf8));
    p.fillRect(surface.rect(), face);
}
