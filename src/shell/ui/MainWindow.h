#pragma once

#include "shell/Navigator.h"
#include "shell/ui/AppWindow.h"
#include "shell/ui/BigButton.h"
#include "shell/ui/ClickableLabel.h"
#include "shell/ui/Skin.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

// The hidden page request of the main window: a GET of the web host's page that runs off
// the user-interface thread; its answer is not shown anywhere.
class PageRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void navigate(const QString& address);
    const QString& address() const { return m_address; }

private:
    QString m_address;
};

// The main window: the hub with its banner, three large buttons, two menus and a status line.
class MainWindow : public AppWindow {
    Q_OBJECT
public:
    MainWindow();

    static QString caption() { return QStringLiteral("Orvalin"); }

    QWidget* clientArea;
    QMenuBar* menuBar;
    QMenu* settingsMenu;
    QAction* passwordAction;
    QAction* repairAction;
    QAction* historyAction;
    QAction* uninstallAction;
    QMenu* helpMenu;
    QAction* noticeAction;
    QAction* updateAction;
    QAction* complaintAction;
    QAction* aboutAction;

    ClickableLabel* bannerLabel;
    BigButton* protectionButton;
    BigButton* keywordsButton;
    BigButton* updateButton;
    SkinLabel* protectionCaption;
    SkinLabel* keywordsCaption;
    SkinLabel* updateCaption;
    QLabel* statusStrip;
    SkinLabel* statusLabel;
    PageRequest* pageRequest;
    QTimer* statusTimer;
    QTimer* bannerTimer;
    Skin skin;

    void onLoad() override;
    void onUnload() override;

public slots:
    void onStatusTimer();
    void onBannerTimer();
    void onBannerClicked();
    void onProtectionClicked();
    void onKeywordsClicked();
    void onUpdateClicked();
    void onPasswordTriggered();
    void onRepairTriggered();
    void onHistoryTriggered();
    void onUninstallTriggered();
    void onNoticeTriggered();
    void onUpdateTriggered();
    void onComplaintTriggered();
    void onAboutTriggered();

private:
    void setMenuPictures();
    void showStatusLine();
    bool showBannerPicture(const QString& relativeName);
    // Opens another window in place of this one; without a way there this window stays.
    void openInsteadOfMain(Destination destination);
};
