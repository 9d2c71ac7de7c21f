/*
 * Builds the login window in code: a prompt label, a masked password box and a login button, where
 * Enter in the box clicks the button. A click first refuses an empty password, then asks KeyFiles
 * for the key drive's state, then checks the password with KeyFiles::checkLogin. On success it
 * shows Form1 and unloads this window. Each wrong password raises m_failed, and the third one
 * shows a message and calls Forms::endProgram.
 */
#include "access/ui/FrmSignup.h"

#include "access/AccessMessages.h"
#include "access/KeyFiles.h"
#include "shell/ui/Form1.h"
#include "shell/ui/Forms.h"
#include "shell/Twips.h"

FrmSignup::FrmSignup()
    : SkinLabel2(new SkinLabel(
          QStringLiteral("请输入您的密码：（请注意需要将配置密码时插入的U盘保持联通状态）"), this)),
      Text1(new QLineEdit(this)), Command1(new QPushButton(QStringLiteral("登 录"), this)) {
    setObjectName(QStringLiteral("FrmSignup"));
    setWindowTitle(QStringLiteral("登录Orvalin"));
    setFixedSize(twips(4680), twips(1440));

    SkinLabel2->setGeometry(10, 6, 292, 36);
    SkinLabel2->setWordWrap(true);
    Text1->setGeometry(10, 52, 200, 26);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    Command1->setGeometry(220, 50, 82, 30);
    Command1->setDefault(true);

    connect(Command1, &QPushButton::clicked, this, &FrmSignup::Command1_Click);
    // Enter goes through click(), which does nothing while the button is disabled, so the no-drive
    // lock also blocks Enter.
    connect(Text1, &QLineEdit::returnPressed, Command1, &QPushButton::click);
}

void FrmSignup::Form_Load() {
    loadMainSkin(Skin1, this);
}

void FrmSignup::Command1_Click() {
    // An empty box is refused before the drive is looked at and does not count as a failed
    // attempt.
    if (Text1->text().isEmpty()) {
        AccessMessages::emptyPassword();
        return;
    }
    const KeyFiles::KeyDriveState drive = KeyFiles::findKeyDrive();
    if (drive == KeyFiles::KeyDriveState::NoDrive) {
        // Stays disabled for the rest of this window's life: the user restarts the program.
        Command1->setEnabled(false);
        AccessMessages::noKeyDrive();
        return;
    }
    Command1->setEnabled(true);
    // A drive was found but it has no pair file, so it is not the bound drive; no attempt is
    // counted.
    if (drive == KeyFiles::KeyDriveState::NoPairFile) {
        AccessMessages::notTheBoundDrive();
        return;
    }

    // Damaged or missing key files take the wrong-password path: no way in, window usable.
    if (KeyFiles::checkLogin(Text1->text()) == KeyFiles::LoginCheck::Ok) {
        Forms::show<Form1>();
        unloadMe();
        return;
    }
    AccessMessages::wrongPassword();
    // Only a wrong password counts toward the limit. Example: after two misses m_failed is 2, and
    // the third miss makes it 3, so 3 >= 3 ends the program.
    ++m_failed;
    if (m_failed >= 3) {
        AccessMessages::tooManyAttempts();
        Forms::endProgram();
    }
}
