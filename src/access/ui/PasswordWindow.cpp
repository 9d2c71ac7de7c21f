/*
 * Builds the password-setting window: two masked boxes, one for the new password and one to repeat
 * it, and a set button. A click goes on only when both boxes match and are not empty and
 * AccessMessages::checkKeyDrive reports Ready. It then hands the password to
 * KeyFiles::setPassword. Each of the four PasswordChange outcomes gets its own message box, and
 * the failure texts say whether the old password still works.
 */
#include "access/ui/PasswordWindow.h"

#include "access/AccessMessages.h"
#include "access/KeyFiles.h"
#include "platform/MessageBox.h"
#include "shell/Twips.h"

namespace {

// Both password boxes share this setup: masked echo with "*" as the mask character.
QLineEdit* passwordBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    return box;
}

// Every failure message starts with the same error heading and uses the critical icon.
void showFailure(const QString& description) {
    platform::msgBox(PasswordWindow::tr("错误\r\n描述：") + description, PasswordWindow::tr("错误"),
                     platform::MsgIcon::Critical);
}

} // namespace

PasswordWindow::PasswordWindow()
    : newPasswordLabel(new SkinLabel(tr("输入新密码："), this)), newPasswordEdit(passwordBox(this)),
      repeatLabel(new SkinLabel(tr("重新输入新密码："), this)), repeatEdit(passwordBox(this)),
      setButton(new QPushButton(tr("设 置"), this)) {
    setObjectName(QStringLiteral("FrmPasswordSetting"));
    newPasswordLabel->setObjectName(QStringLiteral("SkinLabel1"));
    newPasswordEdit->setObjectName(QStringLiteral("txtPassword"));
    newPasswordEdit->setAccessibleName(tr("新密码"));
    repeatLabel->setObjectName(QStringLiteral("SkinLabel2"));
    repeatEdit->setObjectName(QStringLiteral("TxtRePW"));
    repeatEdit->setAccessibleName(tr("重新输入新密码"));
    setButton->setObjectName(QStringLiteral("Command1"));
    setWindowTitle(tr("Orvalin密码设置"));
    setFixedSize(twips(4680), twips(1740));

    newPasswordLabel->setGeometry(10, 14, 100, 22);
    newPasswordEdit->setGeometry(110, 12, 190, 24);
    repeatLabel->setGeometry(10, 46, 100, 22);
    repeatEdit->setGeometry(110, 44, 190, 24);
    setButton->setGeometry(218, 78, 82, 30);

    connect(setButton, &QPushButton::clicked, this, &PasswordWindow::onSetClicked);
}

void PasswordWindow::onLoad() {
    loadMainSkin(skin, this);
}

void PasswordWindow::onSetClicked() {
    // Boxes that differ end the click with no message and nothing written.
    if (newPasswordEdit->text() != repeatEdit->text())
        return;

    // An empty password could never be typed at the login (it refuses an empty box).
    if (newPasswordEdit->text().isEmpty()) {
        platform::msgBox(tr("新密码不能为空，请输入新密码。"), tr("错误"),
                         platform::MsgIcon::Exclamation);
        return;
    }

    // Here the check gets no callback, unlike the login. Any state other than Ready stops before
    // anything is written.
    if (AccessMessages::checkKeyDrive() != KeyFiles::KeyDriveState::Ready)
        return;

    switch (KeyFiles::setPassword(newPasswordEdit->text())) {
    case KeyFiles::PasswordChange::Done:
        platform::msgBox(tr("密码修改成功，现在新密码已经生效！"), tr("操作成功！"),
                         platform::MsgIcon::Information);
        return;
    // Per its text, this is the case where writing the key file to the drive failed and the
    // password is unchanged.
    case KeyFiles::PasswordChange::PairNotWritten:
        showFailure(tr("无法写入U盘上的密钥文件，密码未修改。请确认U盘可写后重试。"));
        return;
    case KeyFiles::PasswordChange::KeysNotWritten:
        // Per its text, the password file in the program folder was not written and the old
        // password still works.
        showFailure(tr("无法写入程序目录中的密码文件，密码未修改，原密码仍然有效。"));
        return;
    case KeyFiles::PasswordChange::PasswordLost:
        // Per its text, this is the one outcome where the old password no longer works, so the
        // user is told to set a new one at once.
        showFailure(tr("写入密码文件失败，原密码已无法使用。请立即重新设置密码。"));
        return;
    }
}
