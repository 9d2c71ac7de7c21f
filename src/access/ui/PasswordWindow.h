#pragma once

#include "shell/ui/AppWindow.h"
#include "shell/ui/Skin.h"

#include <QLineEdit>
#include <QPushButton>

// Sets a new administrator password: needs the bound key drive, draws a new pair onto it and
// enciphers the password under that pair. Has no way back; closing it ends the program.
class PasswordWindow : public AppWindow {
    Q_OBJECT
public:
    PasswordWindow();

    SkinLabel* newPasswordLabel;
    QLineEdit* newPasswordEdit;
    SkinLabel* repeatLabel;
    QLineEdit* repeatEdit;
    QPushButton* setButton;
    Skin skin;

    void onLoad() override;

private slots:
    void onSetClicked();
};
