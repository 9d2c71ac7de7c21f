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

    // The banner's address; outlives the window and never reloads it.
    static QString bannerAddress();
    static void setBannerAddress(const QString& address); // tests start from a known value
    // Whether the address is still being fetched (start-up does not wait for it).
    static bool linkFetchPending();

protected:
    void paintEvent(QPaintEvent* event) override;
};
