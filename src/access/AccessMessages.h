#pragma once

#include "access/KeyFiles.h"

#include <QString>

#include <functional>

// The coded messages of the windows that need the key drive: a standard box titled "错误"
// whose text is "错误", the description line and the code line joined by CR LF.
namespace AccessMessages {

QString coded(const QString& description, const QString& code);

void noKeyDrive();       // QLM0*0001, exclamation
void notTheBoundDrive(); // QLM0*0002, critical
void wrongPassword();    // QLM0*0004, critical
void tooManyAttempts();  // QLM0*0003, critical
void emptyPassword();    // "密码不能空！", critical

// Looks for the key drive and tells the user when it is not ready: tellNoDrive when no
// removable drive is there (noKeyDrive unless the window has its own words), notTheBoundDrive
// when the drive lacks its pair file. Returns what it found.
KeyFiles::KeyDriveState checkKeyDrive(const std::function<void()>& tellNoDrive = noKeyDrive);

} // namespace AccessMessages
