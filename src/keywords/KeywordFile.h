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

// Every line becomes one entry in file order, empty lines included. A missing or unreadable
// file gives an empty list: there is nothing of the user's to show yet.
QStringList load(const QString& path);

QStringList withoutEmpty(const QStringList& entries);

// What a save writes: the non-empty entries, each followed by CR LF; a single CR LF when
// none is left (the engine expects a file with at least one line end).
QByteArray contents(const QStringList& entries);

// The first keyword holding a character GBK cannot store, if any.
std::optional<QString> firstUnstorable(const QStringList& entries);

// Replaces the file atomically with contents(entries). Refuses, leaving the file as it was,
// when a keyword holds a character GBK cannot store: the engine would get a different word.
platform::Result save(const QString& path, const QStringList& entries);

} // namespace KeywordFile
