#pragma once

#include <QString>

// What the login, password and protection windows ask of the key drive and the key files.
// Each call runs the whole sequence those windows need on top of KeyCipher, so a window
// only maps the outcome to its message.
namespace KeyFiles {

// Scans for the key drive (KeyCipher::findKeyDrive) and tests it for the pair file.
enum class KeyDriveState {
    NoDrive,    // no removable drive: QLM0*0001
    NoPairFile, // a removable drive without the pair file: QLM0*0002
    Ready,      // KeyCipher::keyDrive holds the bound drive
};
KeyDriveState findKeyDrive();

// Whether the pair file exists on the drive in KeyCipher::keyDrive (no new scan).
bool pairFileExists();

// A login attempt after findKeyDrive() returned Ready: settles an interrupted password
// change (finishInterruptedChange()), sets plainText, rebuilds the key of `typed` and
// compares it with the last line of the key file. keyText is empty afterwards.
enum class LoginCheck {
    Ok,         // the password is right
    Wrong,      // the password is wrong (a length that differs from the stored one included)
    Unreadable, // the pair, key or offsets file is missing, unreadable or damaged
};
LoginCheck checkLogin(const QString& typed);

// A password change after findKeyDrive() returned Ready: draws a new pair onto the key drive
// and enciphers `password` into the key and offsets files. The change is recoverable: a
// process killed at any moment leaves files that open with the old or the new password
// once finishInterruptedChange() has run (the login and the next change run it first).
// When a file cannot be written, the files already replaced are put back; the outcome
// says what the files now hold.
enum class PasswordChange {
    Done,           // the new password opens
    PairNotWritten, // the key drive refused the new pair; the old password still opens
    KeysNotWritten, // the key files could not be written; the old password still opens
    PasswordLost,   // neither password opens the files as they are: a new change is needed
};
PasswordChange setPassword(const QString& password);

// Where a change in progress keeps the whole new set until every file holds it.
QString pendingChangePath();

// Finishes or undoes a change that a killed process left, after findKeyDrive() returned
// Ready. Left: a pending change that cannot be settled now (the files cannot be written,
// or the drive is not the one of the change); the files are then read as they are.
enum class PendingChange { None, Finished, Undone, Left };
PendingChange finishInterruptedChange();

// Switching monitoring off after findKeyDrive() returned Ready: enciphers "stop" under the
// pair and writes the line to both places the engine looks, the key store's copy and the
// application folder's "\stop.mv". A copy that cannot be written is skipped and the other is
// still tried; without a usable pair there is no text and neither copy is written.
struct StopFlags {
    bool keyStoreCopyWritten = false;
    bool appCopyWritten = false;
    QString line; // the stop flag line as written, empty when the pair was unusable

    bool allWritten() const { return keyStoreCopyWritten && appCopyWritten; }
    bool noneWritten() const { return !keyStoreCopyWritten && !appCopyWritten; }
};
StopFlags writeStopFlags();

// The application folder's copy of the stop flag; switching monitoring on removes it.
QString appStopFlagPath();

} // namespace KeyFiles
