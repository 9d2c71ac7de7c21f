#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// The interception history "\jl.wvh", written by the filter programs: GBK text, one record per
// line (CR LF or a lone CR ends a line; a lone LF stays inside it). This program only shows
// and deletes records; it never parses one.
namespace HistoryFile {

// "<appDir>/jl.wvh".
QString path();

// The records in file order, empty lines dropped, each exactly as written (spaces kept). A
// missing or unreadable file has no records.
QStringList load(const QString& path);

struct Rewrite {
    platform::Result result = platform::Result::success();
    QStringList records; // what the file holds afterwards; on failure what it still holds
};

// Deletes records: reads the file again, removes one record equal to each of `deleted`, and
// replaces the file atomically with the rest, each line followed by CR LF (zero bytes when
// none is left). Working on the file as it is now, not on an earlier copy, keeps the records
// the filter appended after the caller loaded it; the lines kept are written back byte for
// byte. On failure the file is left as it was.
Rewrite removeRecords(const QString& path, const QStringList& deleted);

} // namespace HistoryFile
