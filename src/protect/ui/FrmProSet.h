#pragma once

#include "shell/ui/Form.h"
#include "shell/ui/Skin.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <optional>

// The monitoring switch: shows whether the filter engine runs, leaves the enciphered stop
// flag for it (switch off, needs the key drive) or removes the flag and starts it (switch on).
class FrmProSet : public Form {
    Q_OBJECT
public:
    FrmProSet();

    static QString engineProcessName() { return QStringLiteral("halvengine.exe"); }
    static QString switchOffCaption() { return QStringLiteral("关闭监控"); }
    static QString switchOnCaption() { return QStringLiteral("开启监控"); }

    // Hands the main window its two entries into this subsystem: the first large button opens
    // this window, and the repair menu item runs the component repair.
    static void registerWithMainWindow();

    QLabel* Picture1;
    SkinLabel* SkinLabel1;
    QPushButton* Command1;
    SkinLabel* SkinLabel2;
    QPushButton* cmdBack;
    QTimer* Timer1;
    Skin Skin1;

    void Form_Load() override;
    void Form_Unload() override;

    // Whether a process of that executable name runs; nothing when the list is unreadable.
    std::optional<bool> FindProcess(const QString& ProcessName) const;

public slots:
    void Timer1_Timer();
    void Command1_Click();
    void cmdBack_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateStatus(bool atLoad);
    void switchOff();
    void switchOn();
    void backToMainWindow();
};
