#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The interception history "\jl.wvh", written by the filter programs: GBK text, one record per
// line (CR LF or a lone CR ends a line; a lone LF stays inside it). This program only shows
// and deletes records; it never parses one.
namespace HistoryFile {

// "<appDir>/jl.wvh".
QString path();

// The file's records as read at one moment: its bytes, split once into the non-empty lines.
// A record is decoded only when asked for, so a history of a million records opens at the
// cost of reading it. Never changed once made, so threads may share it.
class Snapshot {
public:
    Snapshot() = default;
    explicit Snapshot(QByteArray bytes); // splits the bytes into records
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    qsizetype size() const { return qsizetype(m_lines.size()); }
    qsizetype byteCount() const { return m_bytes.size(); }
    QString record(qsizetype index) const; // exactly as written, spaces kept
    QByteArrayView line(qsizetype index) const { return m_lines[size_t(index)]; }
    QStringList records() const;

private:
    QByteArray m_bytes;
    std::vector<QByteArrayView> m_lines; // views into m_bytes
};
using SnapshotPtr = std::shared_ptr<const Snapshot>;

struct Read {
    platform::Result result = platform::Result::success();
    SnapshotPtr snapshot; // never null; empty when the file is missing or unreadable
};

// A missing file is an empty history; a file that cannot be read (or is not a regular file)
// is a failure with an empty snapshot.
Read read(const QString& path);

// The records in file order, empty lines dropped; nothing when the file cannot be read.
QStringList load(const QString& path);

struct Rewrite {
    platform::Result result = platform::Result::success();
    // The file as it now is: on failure as it still is (or `shown` when it cannot be read).
    SnapshotPtr snapshot;
    // The file holds `shown` less the deleted records, then the lines the filter appended
    // since `shown` was read; otherwise the file had been replaced in between.
    bool followsShown = false;
};

// Deletes the record at `row` of `shown` (every record of `shown` when no row is given) and
// replaces the file atomically with the rest, each line followed by CR LF (zero bytes when
// none is left). The file is read again first: records the filter appended after `shown`
// was read are kept, and when the file was replaced in between, only a record equal to the
// deleted one is removed from what it now holds. The lines kept are written back byte for
// byte. On failure the file is left as it was.
Rewrite removeRows(const QString& path, const SnapshotPtr& shown, std::optional<qsizetype> row);

} // namespace HistoryFile
