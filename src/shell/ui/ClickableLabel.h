#pragma once

#include <QLabel>

// A label that reports a left click released over it (the main window's banner, the about
// window's web site link). The click is taken here, so the window under it does not see it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
