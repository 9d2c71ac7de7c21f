#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

// The user's keyword list "\user.mv", which the filter engine reads: GBK text, one keyword
// per line, every line ended by CR LF.
namespace KeywordFile {

// "<appDir>/user.mv".
QString path();

struct List {
    // False when the file is there but could not be read: saving over it would replace
    // keywords the user never saw.
    bool readable = true;
    QStringList entries;
    QString error;       // why it could not be read
    int errorNumber = 0; // the errno behind it (EFBIG: too large, EINVAL: not a file)
};

// Every line becomes one entry in file order, empty lines included, all decoded with one
// decoder. A missing file is an empty list: there is nothing of the user's yet.
List read(const QString& path);
// The entries of read(); empty when the file cannot be read.
QStringList load(const QString& path);

QStringList withoutEmpty(const QStringList& entries);

// A keyword is one line. Line breaks here: CR, LF, NEL and the Unicode line and paragraph
// separators.
bool hasLineBreak(const QString& text);
QString withoutLineBreaks(const QString& text);

// The first keyword holding a character GBK cannot store, if any.
std::optional<QString> firstUnstorable(const QStringList& entries);

// Replaces the file atomically with the non-empty entries, each encoded once and followed by
// CR LF; a single CR LF when none is left (the engine expects a file with at least one line
// end). Refuses, leaving the file as it was, when a keyword holds a character GBK cannot
// store (the engine would get a different word) or a CR (it would read back as two
// keywords; a lone LF stays inside its line, as in a file written by hand).
platform::Result<> save(const QString& path, const QStringList& entries);

} // namespace KeywordFile
