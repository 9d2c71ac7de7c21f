#pragma once

#include "shell/ui/AppWindow.h"
#include "shell/ui/Skin.h"
#include "update/ui/PageView.h"

#include <QPushButton>

// Shows the product's announcement page from the web host, fetched afresh at each opening.
class AnnouncementWindow : public AppWindow {
    Q_OBJECT
public:
    AnnouncementWindow();

    PageView* pageView;
    QPushButton* backButton;
    Skin skin;

    void onLoad() override;

public slots:
    void onBackClicked();
};
