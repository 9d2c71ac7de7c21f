#pragma once

#include "shell/ui/AppWindow.h"

#include <QLabel>

// The start-up window: runs the whole start-up in its load handler, before it is ever shown,
// then hands over to the login window and unloads itself.
class StartupWindow : public AppWindow {
    Q_OBJECT
public:
    StartupWindow();

    QLabel* versionLabel;
    QLabel* creditsLabel;

    void onLoad() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
