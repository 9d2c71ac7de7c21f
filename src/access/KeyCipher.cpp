/*
 * Implements the key-drive cipher. A scan picks the removable drive and prepares its folders, and
 * a random pair is written to the drive. Each password character is then stored as two numbers: an
 * offset x*a+b in the offsets file and x+code in the key file, with x drawn anew for every
 * character. A check undoes each offset with the pair to recover x and rebuilds the key from the
 * typed characters, so only the same characters in the same order give the stored key. Every step
 * reads the files again, leaves its results in the shared namespace values, and fails rather than
 * wraps on any 16-bit overflow or unreadable number.
 */
#include "access/KeyCipher.h"

#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/DriveTable.h"
#include "platform/FileAttributes.h"
#include "platform/Random.h"

#include <QDir>

#include <cmath>
#include <limits>
#include <optional>

namespace KeyCipher {

namespace {

const QString kPairSeparator = QStringLiteral("UGA");
const QString kOffsetSeparator = QStringLiteral("UUA");

// The range test runs in long long before narrowing, so a hand-edited multiplier of 1000 with x =
// 40 gives 40000, which is reported as nothing instead of wrapping into another number.
std::optional<qint16> toInt16(long long value) {
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(value);
}

// Only the space and the control characters from tab through carriage return count; other Unicode
// blanks do not, so text holding them fails the grammar below.
bool isBlank(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A sign, digits with an optional fraction (or a fraction alone) and an optional exponent,
// with blanks around them; digits and blanks are ASCII ones only.
bool isDecimalNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    auto skipSign = [&] {
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
    };
    auto skipDigits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    // Traced examples: " -3.5E+2 " passes; ".5" and "5." pass because one side of the point has
    // digits; "." fails with no digits at all; "1e" fails with no exponent digits; "1,5" fails
    // because the comma stops i short of n.
    skipBlanks();
    skipSign();
    const bool whole = skipDigits();
    bool fraction = false;
    if (i < n && text[i] == u'.') {
        ++i;
        fraction = skipDigits();
    }
    if (!whole && !fraction)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        skipSign();
        if (!skipDigits())
            return false;
    }
    skipBlanks();
    return i == n;
}

// A decimal number as the files hold it; surrounding blanks, a fraction and an exponent
// are accepted as the platform's conversion accepts them. Empty or other text fails.
std::optional<double> parseNumber(const QString& text) {
    if (!isDecimalNumber(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A result that is not finite, such as one from an exponent too large for a double, is refused
    // like text that is not a number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Converts to a 16-bit integer, rounding halves to even as the platform's conversion does.
std::optional<qint16> parseInt16(const QString& text) {
    const std::optional<double> value = parseNumber(text);
    if (!value)
        return std::nullopt;
    // Under the default rounding mode "2.5" gives 2 and "3.5" gives 4; the bound test runs on the
    // rounded value, so "32767.4" still fits.
    const double rounded = std::nearbyint(*value);
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

// Shortest text of a number: integral values without a decimal point, others in the
// shortest form that reads back to the same value, with "." as the decimal sign.
QString shortestNumber(double value) {
    // An integral value goes through long long, so 75.0 prints "75", the same digits
    // QString::number gives the key file's qint16 values; a fraction such as 75.5 prints "75.5"
    // and can never match them.
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

int drawInRange(int count) {
    // floor(r * count + 1) in double precision: r < 1 keeps the value at most `count`.
    const int value = static_cast<int>(std::floor(double(platform::rnd()) * count + 1.0));
    // With count 256, r = 0 gives 1 and r = 0.999 gives floor(256.744) = 256; qBound pins anything
    // else into 1..count.
    return qBound(1, value, count);
}

std::optional<QStringList> readLines(const QString& path) {
    // An empty path means no key drive is mapped, and it is refused before any file access.
    if (path.isEmpty())
        return std::nullopt;
    // A file over kMaxKeyFileBytes fails here along with an unreadable one.
    platform::Result<QStringList> read = platform::readAnsiLines(path, kMaxKeyFileBytes);
    if (!read)
        return std::nullopt;
    return std::move(*read);
}

bool writeLine(const QString& path, const QString& line) {
    return !path.isEmpty() && platform::writeAnsiLines(path, {line}).ok();
}

// Why a file of the set could not be written, in the writer's words.
QString cannotWrite(const QString& path, const QString& line) {
    // The write happens in this function: an empty result means the line was written, so callers
    // test the returned text instead of writing again.
    if (path.isEmpty())
        return QStringLiteral("no folder for the file");
    const platform::Result<> written = platform::writeAnsiLines(path, {line});
    return written ? QString() : written.message();
}

QString unusablePair() {
    // With no drive mapped the path is empty, and the message then names no file.
    return QStringLiteral("the pair file %1 is missing, unreadable or damaged").arg(pairFilePath());
}

void ensureFolder(const QString& path) {
    // mkdir makes one level only, which is why findKeyDrive creates \mavo before \mavo\encrypt.
    if (!path.isEmpty() && !platform::folderExists(path))
        QDir().mkdir(path); // a failure shows later, when the pair file is looked for
}

QString driveRoot() {
    // Only a single letter left by the scan counts; an empty or longer keyDrive gives an empty
    // root, and every path built on it is empty too.
    if (keyDrive.size() != 1)
        return {};
    return platform::driveTable().root(keyDrive[0]);
}

} // namespace

void resetState() {
    keyDrive.clear();
    plainText.clear();
    pairA = 0;
    pairB = 0;
    pairText.clear();
    keyText.clear();
    offsetText.clear();
}

QString keyDriveFolder() {
    const QString root = driveRoot();
    return root.isEmpty() ? QString()
                          : platform::joinNative(root, QStringLiteral("\\mavo\\encrypt"));
}

QString pairFilePath() {
    const QString root = driveRoot();
    return root.isEmpty() ? QString()
                          : platform::joinNative(root, QStringLiteral("\\mavo\\encrypt\\chat.mv"));
}

QString keyFilePath() {
    return platform::appPath(QStringLiteral("\\mavo\\encrypt\\userkey.mv"));
}
QString offsetsFilePath() {
    return platform::appPath(QStringLiteral("\\mavo\\encrypt\\rndform.mv"));
}
QString stopFlagPath() {
    return platform::appPath(QStringLiteral("\\mavo\\encrypt\\stop.mv"));
}

bool findKeyDrive() {
    platform::DriveTable& drives = platform::driveTable();
    drives.refresh();
    keyDrive.clear();
    // There is no break, so every removable drive overwrites keyDrive: with removable drives at E
    // and G the scan ends on G. A to C are never looked at.
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const QChar drive = QLatin1Char(letter);
        if (drives.exists(drive) && drives.type(drive) == platform::DriveType::Removable)
            keyDrive = QString(drive);
    }
    if (keyDrive.isEmpty())
        return false;
    const QString root = driveRoot();
    ensureFolder(platform::joinNative(root, QStringLiteral("\\mavo")));
    ensureFolder(platform::joinNative(root, QStringLiteral("\\mavo\\encrypt")));
    ensureFolder(platform::appPath(QStringLiteral("\\mavo")));
    ensureFolder(platform::appPath(QStringLiteral("\\mavo\\encrypt")));
    return true;
}

Pair drawKeyPair() {
    // Each number is 1..256; a = 17 and b = 203 give the line "17UGA203".
    const int a = drawInRange(256);
    const int b = drawInRange(256);
    return {static_cast<qint16>(a), static_cast<qint16>(b),
            QString::number(a) + kPairSeparator + QString::number(b)};
}

bool makeKeyPair() {
    const Pair pair = drawKeyPair();
    if (!writeLine(pairFilePath(), pair.text))
        return false;
    pairA = pair.a;
    pairB = pair.b;
    pairText = pair.text;
    return true;
}

std::optional<Enciphered> encipher(const QString& plain, qint16 a, qint16 b) {
    if (a == 0)
        return std::nullopt; // offsets under a zero multiplier could never be undone
    Enciphered result;
    for (const QChar character : plain) {
        const int code = platform::charCode(character);
        // x is 1..51 for each character, so the same password gives different files each time.
        // With a = 3, b = 5, code 65 and x = 10, the offset is 3*10+5 = 35 and the key digits are
        // 10+65 = 75.
        const int x = drawInRange(51);
        const std::optional<qint16> v = toInt16(x + code);
        const std::optional<qint16> n = toInt16(static_cast<long long>(x) * a + b);
        if (!v || !n)
            return std::nullopt;
        // Offsets are split by kOffsetSeparator, while key numbers run together with nothing
        // between them: two characters give "35UUA41" and "7576".
        result.offsets = result.offsets.isEmpty()
                             ? QString::number(*n)
                             : result.offsets + kOffsetSeparator + QString::number(*n);
        result.key += QString::number(*v);
    }
    // For one or more characters, the closing separator makes the separator count equal the
    // character count, which checkPassword takes as the stored length: "35UUA41UUA".
    result.offsets += kOffsetSeparator;
    return result;
}

bool readKeyPair() {
    const std::optional<QStringList> lines = readLines(pairFilePath());
    if (!lines || lines->isEmpty())
        return false;
    qint16 a = 0;
    qint16 b = 0;
    // One line without a valid pair fails the whole read. a and b reach pairA and pairB only after
    // every line has parsed, and the last line's pair wins.
    for (const QString& line : *lines) {
        const qsizetype p = line.indexOf(kPairSeparator);
        if (p < 0)
            return false;
        const std::optional<qint16> first = parseInt16(line.left(p));
        const std::optional<qint16> second = parseInt16(line.mid(p + kPairSeparator.size()));
        if (!first || !second)
            return false;
        a = *first;
        b = *second;
    }
    pairA = a;
    pairB = b;
    return true;
}

platform::Result<void, EncryptStep> encryptPassword() {
    // Both texts are cleared first, so a failure at the pair step leaves them empty; a failure
    // while writing leaves them holding the new texts.
    keyText.clear();
    offsetText.clear();
    if (!readKeyPair())
        return platform::failure(unusablePair(), EncryptStep::Pair);
    const std::optional<Enciphered> enciphered = encipher(plainText, pairA, pairB);
    if (!enciphered)
        return platform::failure(
            QStringLiteral("the pair in %1 does not fit the password").arg(pairFilePath()),
            EncryptStep::Pair);
    keyText = enciphered->key;
    offsetText = enciphered->offsets;

    // The key file is written before the offsets file. When the offsets write fails, the key file
    // already holds the new key, and the returned step tells the caller which file was refused.
    if (const QString why = cannotWrite(keyFilePath(), keyText); !why.isEmpty())
        return platform::failure(why, EncryptStep::KeyFile);
    if (const QString why = cannotWrite(offsetsFilePath(), offsetText); !why.isEmpty())
        return platform::failure(why, EncryptStep::OffsetsFile);
    return {};
}

platform::Result<void, CheckFailure> checkPassword(const QString& typed) {
    const auto damagedOffsets = [] {
        return platform::failure(
            QStringLiteral("the offsets file %1 is unreadable or damaged").arg(offsetsFilePath()),
            CheckFailure::Files);
    };
    keyText.clear();
    // pairA is the divisor below, so 0 is refused here even though readKeyPair accepts it.
    if (!readKeyPair() || pairA == 0)
        return platform::failure(unusablePair(), CheckFailure::Files);
    const std::optional<QStringList> lines = readLines(offsetsFilePath());
    if (!lines)
        return damagedOffsets();
    // The lines are joined with nothing between them, so an offsets text split over several lines
    // reads as one.
    QString remaining = lines->join(QString());

    // Without this test an empty stored key would accept any text of another length.
    const qsizetype count = remaining.count(kOffsetSeparator);
    if (typed.size() != count)
        return platform::failure(QStringLiteral("the password has another length"),
                                 CheckFailure::Length);

    QString key;
    for (qsizetype k = 0; k < count; ++k) {
        // With count separators present, indexOf always finds one here. The number before it is
        // parsed, and the consumed part, separator included, is cut from the front.
        const qsizetype end = remaining.indexOf(kOffsetSeparator);
        const std::optional<double> stored = parseNumber(remaining.left(end));
        if (!stored)
            return damagedOffsets();
        // This undoes the offset: with a = 3, b = 5 and a stored 35, d = (35-5)/3 = 10, and typed
        // code 65 adds back to 75, the digits encipher wrote. A wrong character of code 66 gives
        // 76, and the rebuilt key differs.
        const double d = (*stored - pairB) / double(pairA);
        key += shortestNumber(d + platform::charCode(typed[k]));
        remaining.remove(0, end + kOffsetSeparator.size());
    }
    keyText = key;
    return {};
}

platform::Result<void, StopFlagStep> writeStopFlag() {
    keyText.clear();
    if (!readKeyPair())
        return platform::failure(unusablePair(), StopFlagStep::Pair);
    QString text;
    // No random offset is used here: each character maps to a*code+b, so the same pair always
    // gives the same stop text. With a = 3 and b = 5, code 115 gives 350.
    for (const QChar character : std::as_const(plainText)) {
        const std::optional<qint16> s =
            toInt16(static_cast<long long>(pairA) * platform::charCode(character) + pairB);
        if (!s)
            return platform::failure(
                QStringLiteral("the pair in %1 does not fit the stop word").arg(pairFilePath()),
                StopFlagStep::Pair);
        text += QString::number(*s);
    }
    keyText = text;
    // keyText is set before the write, so it survives a write failure for the caller's other copy.
    if (const QString why = cannotWrite(stopFlagPath(), keyText); !why.isEmpty())
        return platform::failure(why, StopFlagStep::File);
    return {};
}

} // namespace KeyCipher
