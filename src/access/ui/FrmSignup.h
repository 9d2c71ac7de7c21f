#pragma once

#include "shell/ui/Form.h"
#include "shell/ui/Skin.h"

#include <QLineEdit>
#include <QPushButton>

// The login window: the only way to the main window. The password is proven with the key
// drive's pair; three wrong passwords end the program.
class FrmSignup : public Form {
    Q_OBJECT
public:
    FrmSignup();

    SkinLabel* SkinLabel2;
    QLineEdit* Text1;
    QPushButton* Command1;
    Skin Skin1;

    void Form_Load() override;
    int failedAttempts() const { return m_failed; }

private slots:
    void Command1_Click();

private:
    qint16 m_failed = 0;
};
