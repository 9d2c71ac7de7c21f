#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// One input holding several files: the parts are separated by a line "====" ("\n====\n"),
// so a seed stays readable. Missing parts are absent (not empty) files.
QList<QByteArray> splitParts(const uint8_t* data, size_t size);

// A folder that lives as long as the process, for the files a reader is pointed at.
QString scratchFolder();

// Replaces the file's content (creating its folders); removeFile takes it away.
void writeFile(const QString& path, const QByteArray& bytes);
void removeFile(const QString& path);

// Stops the process with a message: a broken promise of the reader under test.
[[noreturn]] void fail(const char* what);

} // namespace fuzz
