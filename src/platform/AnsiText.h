#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/Result.h"

namespace platform {

// The program's text files are ANSI text in code page 936, which is GBK here.

// Encodes to GBK. A character GBK cannot represent becomes "?", as the ANSI conversion
// does; `lossless` (when given) tells whether that happened.
QByteArray toAnsi(const QString& text, bool* lossless = nullptr);
QString fromAnsi(const QByteArray& bytes);

// A character's ANSI code as a signed 16-bit number: 0..255 for a single-byte character,
// lead * 256 + trail - 65536 (always negative) for a double-byte one. A character without
// a GBK code counts as "?" (63).
qint16 charCode(QChar c);

// Reads a GBK text file line by line: CR LF and a lone CR end a line, a lone LF stays
// inside the line, and a last line without a line end still counts; an empty file has no
// lines. A file larger than `maxBytes` (when >= 0) is refused rather than read, as is
// anything but a regular file. A failure tells why, with the errno as its reason.
Result<QStringList> readAnsiLines(const QString& path, qint64 maxBytes = -1);

// The last line of a GBK text file, by the rules of readAnsiLines(), read from the file's
// end: the cost does not grow with the file. A last line longer than `maxLineBytes` gives
// its last `maxLineBytes` bytes; an empty file gives an empty line.
Result<QString> readLastAnsiLine(const QString& path, qint64 maxLineBytes = 64 * 1024);

// Splits GBK bytes into lines by the same rules.
QStringList splitAnsiLines(const QByteArray& bytes);

// Writes every line followed by CR LF, replacing the file atomically.
Result<> writeAnsiLines(const QString& path, const QStringList& lines);

} // namespace platform
