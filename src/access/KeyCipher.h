#pragma once

#include <QString>

#include "platform/Result.h"

#include <optional>

// The cipher that binds the administrator password to the key drive, and the key-drive scan.
// Results pass through the process-wide values below, as the windows expect; every
// operation also returns whether it succeeded, so a caller can abandon its action when a
// file was unreadable, unwritable or damaged. The enciphering operations tell which step
// failed as their failure's reason.
//
// Arithmetic is 16-bit signed. A value outside -32768..32767 makes the operation fail
// instead of wrapping: a wrapped number could never be checked again. Such values only
// arise from a hand-edited pair file; a drawn pair stays far below the limit.
namespace KeyCipher {

inline QString keyDrive;   // letter of the key drive found by the last scan, or empty
inline QString plainText;  // the text to encipher: the new password, or the stop word
inline qint16 pairA = 0;   // multiplier of the pair
inline qint16 pairB = 0;   // addend of the pair
inline QString pairText;   // the pair as written to the pair file
inline QString keyText;    // key file text, rebuilt key of a check, or stop flag text
inline QString offsetText; // the offsets text

// The key files hold one short line; a file far larger is not one of ours and is refused.
inline constexpr qint64 kMaxKeyFileBytes = 256 * 1024;

// Back to the values a new process starts with.
void resetState();

// Paths of the files. The pair file needs keyDrive mapped in the drive table; without it
// the path is empty and every operation on it fails.
QString keyDriveFolder();  // K:\mavo\encrypt
QString pairFilePath();    // K:\mavo\encrypt\chat.mv
QString keyFilePath();     // <app>\mavo\encrypt\userkey.mv
QString offsetsFilePath(); // <app>\mavo\encrypt\rndform.mv
QString stopFlagPath();    // <app>\mavo\encrypt\stop.mv

// Scans D..Z for removable drives (the highest letter wins), sets keyDrive, and creates the
// key-store folders on the drive and under the application folder where they are missing.
// A folder that cannot be created is skipped. Returns whether a drive was found.
bool findKeyDrive();

// A pair drawn anew (both numbers 1..256) and its line, not yet written anywhere.
struct Pair {
    qint16 a = 0;
    qint16 b = 0;
    QString text;
};
Pair drawKeyPair();

// The key and offsets texts of `plain` under the pair, with fresh random offsets; nothing
// when the multiplier is 0 or a number leaves 16 bits.
struct Enciphered {
    QString key;
    QString offsets;
};
std::optional<Enciphered> encipher(const QString& plain, qint16 a, qint16 b);

// Draws a new pair and writes it to the pair file. On failure the file and the pair values
// keep what they held.
bool makeKeyPair();

// Reads pairA and pairB from the pair file (the last line wins). Fails on an unreadable,
// empty or damaged file, leaving the values as they were.
bool readKeyPair();

// Enciphers plainText with fresh random offsets under the pair read from the pair file,
// sets keyText and offsetText and writes the key file, then the offsets file.
enum class EncryptStep { None, Pair, KeyFile, OffsetsFile };
platform::Result<void, EncryptStep> encryptPassword();

// Rebuilds the key text of `typed` from the pair and the offsets file into keyText. Fails,
// with keyText empty, when the files are unreadable or damaged, when the first number of
// the pair is 0, or when the length of `typed` differs from the number of stored offsets:
// the caller must then treat the password as wrong.
enum class CheckFailure { None, Length, Files };
platform::Result<void, CheckFailure> checkPassword(const QString& typed);

// Enciphers plainText (the stop word) under the pair read from the pair file into keyText
// and writes the stop flag file. When the pair is unusable keyText is empty (failed step
// Pair); when only the file could not be written keyText still holds the text (step File),
// so a caller can still write its other copies.
enum class StopFlagStep { None, Pair, File };
platform::Result<void, StopFlagStep> writeStopFlag();

} // namespace KeyCipher
