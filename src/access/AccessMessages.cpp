/*
 * Shows the access errors as message boxes under a translated error title. coded builds the body
 * as the title, a description line and an error-code line, joined by CRLF. Each error function
 * pairs one text with its code and icon. checkKeyDrive looks up the key drive and shows the
 * message for its state, leaving the no-drive message to a callback.
 */
#include "access/AccessMessages.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>

namespace AccessMessages {

namespace {
QString errorTitle() {
    return QCoreApplication::translate("AccessMessages", "错误");
}

void show(const QString& text, platform::MsgIcon icon) {
    platform::msgBox(text, errorTitle(), icon);
}
} // namespace

// For wrongPassword, the body reads the title, then "描述：密码输入错误！", then "错误代码：QLM0*0004", each on
// its own line.
QString coded(const QString& description, const QString& code) {
    return errorTitle() + QCoreApplication::translate("AccessMessages", "\r\n描述：") +
           description + QCoreApplication::translate("AccessMessages", "\r\n错误代码：") + code;
}

void noKeyDrive() {
    show(coded(QCoreApplication::translate("AccessMessages",
                                           "未检测到可读入的USB设备，请确认后重试。"),
               QStringLiteral("QLM0*0001")),
         platform::MsgIcon::Exclamation);
}

void notTheBoundDrive() {
    show(coded(QCoreApplication::translate("AccessMessages", "非先前确定的USB移动存储设备"),
               QStringLiteral("QLM0*0002")),
         platform::MsgIcon::Critical);
}

void wrongPassword() {
    show(coded(QCoreApplication::translate("AccessMessages", "密码输入错误！"),
               QStringLiteral("QLM0*0004")),
         platform::MsgIcon::Critical);
}

void tooManyAttempts() {
    show(coded(QCoreApplication::translate("AccessMessages", "输入错误次数达到3次，现将退出程序！"),
               QStringLiteral("QLM0*0003")),
         platform::MsgIcon::Critical);
}

// This is the only message without a code; it is shown as bare text.
void emptyPassword() {
    show(QCoreApplication::translate("AccessMessages", "密码不能空！"),
         platform::MsgIcon::Critical);
}

KeyFiles::KeyDriveState checkKeyDrive(const std::function<void()>& tellNoDrive) {
    const KeyFiles::KeyDriveState drive = KeyFiles::findKeyDrive();
    switch (drive) {
    case KeyFiles::KeyDriveState::NoDrive:
        // The callback handles NoDrive, while NoPairFile always shows notTheBoundDrive here.
        tellNoDrive();
        break;
    case KeyFiles::KeyDriveState::NoPairFile:
        notTheBoundDrive();
        break;
    case KeyFiles::KeyDriveState::Ready:
        break;
    }
    // The state is returned whatever was shown, so the caller can still branch on Ready.
    return drive;
}

} // namespace AccessMessages
