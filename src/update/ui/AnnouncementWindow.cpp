/*
 * Lays out a fixed 529 by 297 window holding a page view and a back button. Each onLoad applies
 * the main skin and starts a fresh navigation to the configured announcement address. The back
 * button returns to the main window.
 */
#include "update/ui/AnnouncementWindow.h"

#include "platform/Config.h"
#include "update/UpdateAddresses.h"

AnnouncementWindow::AnnouncementWindow()
    : pageView(new PageView(this)), backButton(new QPushButton(tr("返 回"), this)) {
    setObjectName(QStringLiteral("FrmNotice"));
    setWindowTitle(tr("Orvalin公告"));
    setFixedSize(529, 297);
    pageView->setObjectName(QStringLiteral("WebBrowser1"));
    pageView->setAccessibleName(tr("Orvalin公告"));
    pageView->setGeometry(8, 8, 513, 249);
    backButton->setObjectName(QStringLiteral("Command1"));
    backButton->setGeometry(456, 264, 65, 25);
    connect(backButton, &QPushButton::clicked, this, &AnnouncementWindow::onBackClicked);
}

void AnnouncementWindow::onLoad() {
    loadMainSkin(skin, this);
    pageView->navigate(announcementAddress(platform::config()));
}

void AnnouncementWindow::onBackClicked() {
    returnToMain();
}
