#pragma once

#include "shell/ui/Form.h"
#include "shell/ui/Skin.h"

#include <QLineEdit>
#include <QPushButton>

// Sets a new administrator password: needs the bound key drive, draws a new pair onto it and
// enciphers the password under that pair. Has no way back; closing it ends the program.
class FrmPasswordSetting : public Form {
    Q_OBJECT
public:
    FrmPasswordSetting();

    SkinLabel* SkinLabel1;
    QLineEdit* txtPassword;
    SkinLabel* SkinLabel2;
    QLineEdit* TxtRePW;
    QPushButton* Command1;
    QLineEdit* Text2;
    QLineEdit* TxtKey;
    Skin Skin1;

    void Form_Load() override;

private slots:
    void Command1_Click();
};
