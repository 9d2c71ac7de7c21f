#pragma once

#include "shell/ui/AppWindow.h"
#include "shell/ui/Skin.h"

#include <QLineEdit>
#include <QPushButton>

// The login window: the only way to the main window. The password is proven with the key
// drive's pair; three wrong passwords end the program.
class LoginWindow : public AppWindow {
    Q_OBJECT
public:
    LoginWindow();

    SkinLabel* promptLabel;
    QLineEdit* passwordEdit;
    QPushButton* loginButton;
    Skin skin;

    void onLoad() override;
    int failedAttempts() const { return m_failed; }

private slots:
    void onLoginClicked();

private:
    qint16 m_failed = 0;
};
