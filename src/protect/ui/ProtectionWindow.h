#pragma once

#include "shell/ui/AppWindow.h"
#include "shell/ui/Skin.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

// The monitoring switch: shows whether the filter engine runs, leaves the enciphered stop
// flag for it (switch off, needs the key drive) or removes the flag and starts it (switch on).
class ProtectionWindow : public AppWindow {
    Q_OBJECT
public:
    ProtectionWindow();

    static QString engineProcessName() { return QStringLiteral("halvengine.exe"); }
    static QString switchOffCaption() { return tr("关闭监控"); }
    static QString switchOnCaption() { return tr("开启监控"); }

    QLabel* statusPicture;
    SkinLabel* choiceLabel;
    QPushButton* switchButton;
    SkinLabel* tipLabel;
    QPushButton* backButton;
    QTimer* statusTimer;
    Skin skin;

    void onLoad() override;
    void onUnload() override;

    // What the switch does when pressed: follows the engine's state at the last refresh.
    bool switchTurnsOff() const { return m_engineRunning; }

public slots:
    void onStatusTimer();
    void onSwitchClicked();
    void onBackClicked();

private:
    void updateStatus(bool atLoad);
    void switchOff();
    void switchOn();
    void backToMainWindow();

    bool m_engineRunning = true;
};
