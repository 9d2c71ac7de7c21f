/*
 * A fixed-size window that sets the administrator password. Two masked boxes take the new password
 * twice, and the button compares them, looks for the bound key drive and hands the password to
 * KeyFiles::setPassword. Each outcome is then turned into a message box. All file work lives in
 * KeyFiles, so the window only chooses what the user is told.
 */
#include "access/ui/FrmPasswordSetting.h"

#include "access/AccessMessages.h"
#include "access/KeyFiles.h"
#include "platform/MessageBox.h"
#include "shell/Twips.h"

namespace {

QLineEdit* passwordBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    return box;
}

// Every failure has one form: the title, then "错误" on the first line, then the description after
// "描述：".
void showFailure(const QString& description) {
    platform::msgBox(QStringLiteral("错误\r\n描述：") + description, QStringLiteral("错误"),
                     platform::MsgIcon::Critical);
}

} // namespace

FrmPasswordSetting::FrmPasswordSetting()
    : SkinLabel1(new SkinLabel(QStringLiteral("输入新密码："), this)),
      txtPassword(passwordBox(this)),
      SkinLabel2(new SkinLabel(QStringLiteral("重新输入新密码："), this)),
      TxtRePW(passwordBox(this)), Command1(new QPushButton(QStringLiteral("设 置"), this)),
      Text2(new QLineEdit(this)), TxtKey(new QLineEdit(this)) {
    setObjectName(QStringLiteral("FrmPasswordSetting"));
    setWindowTitle(QStringLiteral("Orvalin密码设置"));
    setFixedSize(twips(4680), twips(1740));

    SkinLabel1->setGeometry(10, 14, 100, 22);
    txtPassword->setGeometry(110, 12, 190, 24);
    SkinLabel2->setGeometry(10, 46, 100, 22);
    TxtRePW->setGeometry(110, 44, 190, 24);
    Command1->setGeometry(218, 78, 82, 30);
    Text2->hide();
    TxtKey->hide();

    connect(Command1, &QPushButton::clicked, this, &FrmPasswordSetting::Command1_Click);
}

void FrmPasswordSetting::Form_Load() {
    loadMainSkin(Skin1, this);
}

void FrmPasswordSetting::Command1_Click() {
    // When the two entries differ, the click ends without any message and both boxes keep what was
    // typed.
    if (txtPassword->text() != TxtRePW->text())
        return;

    // An empty password could never be typed at the login (it refuses an empty box).
    if (txtPassword->text().isEmpty()) {
        platform::msgBox(QStringLiteral("新密码不能为空，请输入新密码。"), QStringLiteral("错误"),
                         platform::MsgIcon::Exclamation);
        return;
    }

    // setPassword works on the pair file of KeyCipher::keyDrive, so the drive must be Ready first;
    // the other two states get the shared coded messages.
    switch (KeyFiles::findKeyDrive()) {
    case KeyFiles::KeyDriveState::NoDrive:
        AccessMessages::noKeyDrive();
        return;
    case KeyFiles::KeyDriveState::NoPairFile:
        AccessMessages::notTheBoundDrive();
        return;
    case KeyFiles::KeyDriveState::Ready:
        break;
    }

    // Each outcome names what the files now hold: with PairNotWritten or KeysNotWritten the old
    // password still opens, and with PasswordLost neither opens, so the user is told to set a
    // password again at once.
    switch (KeyFiles::setPassword(txtPassword->text())) {
    case KeyFiles::PasswordChange::Done:
        platform::msgBox(QStringLiteral("密码修改成功，现在新密码已经生效！"),
                         QStringLiteral("操作成功！"), platform::MsgIcon::Information);
        return;
    case KeyFiles::PasswordChange::PairNotWritten:
        showFailure(QStringLiteral("无法写入U盘上的密钥文件，密码未修改。请确认U盘可写后重试。"));
        return;
    case KeyFiles::PasswordChange::KeysNotWritten:
        showFailure(QStringLiteral("无法写入程序目录中的密码文件，密码未修改，原密码仍然有效。"));
        return;
    case KeyFiles::PasswordChange::PasswordLost:
        showFailure(QStringLiteral("写入密码文件失败，原密码已无法使用。请立即重新设置密码。"));
        return;
    }
}
