#pragma once

#include "shell/ui/AppWindow.h"
#include "shell/ui/ClickableLabel.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

// The program's version, what it is built on and the web site; goes back to the main window
// after three seconds or at a click on its background.
class AboutWindow : public AppWindow {
    Q_OBJECT
public:
    AboutWindow();

    static constexpr int closeAfterMs = 3000;

    QLabel* versionLabel;
    QLabel* creditsLabel;
    ClickableLabel* siteLink;
    QTimer* closeTimer;

    void onLoad() override;

public slots:
    void onCloseTimer();
    void onSiteLinkClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void backToMainWindow();

    QPixmap m_picture;
};
