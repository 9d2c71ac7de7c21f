/*
 * Builds the login window in code: a prompt label, a masked password box and a login button, each
 * named with setObjectName and given translatable text through tr(). A click refuses an empty
 * password, then asks AccessMessages::checkKeyDrive for the drive state and passes it a callback
 * for the missing-drive case. A correct password from KeyFiles::checkLogin leads to returnToMain.
 * Each wrong one raises m_failed, and the third calls WindowRegistry::endProgram.
 */
#include "access/ui/LoginWindow.h"

#include "access/AccessMessages.h"
#include "access/KeyFiles.h"
#include "shell/Twips.h"
#include "shell/ui/WindowRegistry.h"

LoginWindow::LoginWindow()
    : promptLabel(new SkinLabel(
          tr("请输入您的密码：（请注意需要将配置密码时插入的U盘保持联通状态）"), this)),
      passwordEdit(new QLineEdit(this)), loginButton(new QPushButton(tr("登 录"), this)) {
    setObjectName(QStringLiteral("FrmSignup"));
    promptLabel->setObjectName(QStringLiteral("SkinLabel2"));
    passwordEdit->setObjectName(QStringLiteral("Text1"));
    passwordEdit->setAccessibleName(tr("密码"));
    loginButton->setObjectName(QStringLiteral("Command1"));
    setWindowTitle(tr("登录Orvalin"));
    setFixedSize(twips(4680), twips(1440));

    promptLabel->setGeometry(10, 6, 292, 36);
    promptLabel->setWordWrap(true);
    passwordEdit->setGeometry(10, 52, 200, 26);
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    loginButton->setGeometry(220, 50, 82, 30);
    loginButton->setDefault(true);

    connect(loginButton, &QPushButton::clicked, this, &LoginWindow::onLoginClicked);
    // Enter goes through click(), which does nothing on a disabled button, so a disabled button
    // also blocks Enter.
    connect(passwordEdit, &QLineEdit::returnPressed, loginButton, &QPushButton::click);
}

void LoginWindow::onLoad() {
    loadMainSkin(skin, this);
}

void LoginWindow::onLoginClicked() {
    // An empty box is refused before the drive check and costs no attempt.
    if (passwordEdit->text().isEmpty()) {
        AccessMessages::emptyPassword();
        return;
    }
    // The callback holds this window's own reaction to a missing drive; the NoDrive test right
    // after then returns.
    const KeyFiles::KeyDriveState drive = AccessMessages::checkKeyDrive([this] {
        // Stays disabled for the rest of this window's life: the user restarts the program.
        loginButton->setEnabled(false);
        AccessMessages::noKeyDrive();
    });
    if (drive == KeyFiles::KeyDriveState::NoDrive)
        return;
    loginButton->setEnabled(true);
    // Any state other than Ready ends the click here without counting an attempt. This method
    // shows no message of its own for those states.
    if (drive != KeyFiles::KeyDriveState::Ready)
        return;

    // Damaged or missing key files take the wrong-password path: no way in, window usable.
    if (KeyFiles::checkLogin(passwordEdit->text()) == KeyFiles::LoginCheck::Ok) {
        returnToMain();
        return;
    }
    AccessMessages::wrongPassword();
    ++m_failed;
    // Example: the third wrong password takes m_failed from 2 to 3, and the program ends.
    if (m_failed >= 3) {
        AccessMessages::tooManyAttempts();
        WindowRegistry::endProgram();
    }
}
