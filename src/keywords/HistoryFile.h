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
//
// The filter appends while the window deletes, and it may reopen the file for every record
// or keep one handle open. A deletion therefore rewrites the file in place (the same file, so
// a held handle goes on appending to what is read) under an exclusive flock() on the file
// itself; a writer that takes the same lock around each append never loses a record. The
// rewrite is not atomic on its own: it first stores what it is about to write in a recovery
// copy beside the file (".jl.wvh.journal"), and whoever opens the history next completes a
// rewrite that was cut short, keeping what the filter appended since. Records never hold a
// NUL byte: the rewrite marks its progress with one past the file's old end.
namespace HistoryFile {

// "<appDir>/jl.wvh".
QString path();
// The recovery copy of a rewrite in progress beside `path`.
QString journalPath(const QString& path);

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
    // The record as a list shows it: no more than its first `maxBytes` bytes decoded (never
    // half a character), followed by "…" when it is longer. A record of 50 MB shows as fast
    // as a short one.
    QString preview(qsizetype index, qsizetype maxBytes = 1024) const;
    QByteArrayView line(qsizetype index) const { return m_lines[size_t(index)]; }
    QStringList records() const;

private:
    QByteArray m_bytes;
    std::vector<QByteArrayView> m_lines; // views into m_bytes
};
using SnapshotPtr = std::shared_ptr<const Snapshot>;

struct Read {
    platform::Result<> result = platform::Result<>::success();
    int errorNumber = 0;  // the errno of a failure (EINVAL: not a file, EWOULDBLOCK: locked)
    SnapshotPtr snapshot; // never null; empty when the file is missing or unreadable
};

// A missing file is an empty history; a file that cannot be read (or is not a regular file)
// is a failure with an empty snapshot. Read under a shared lock, so a record being appended
// is read whole or not at all; a rewrite cut short is completed first.
Read read(const QString& path);

// The records in file order, empty lines dropped; nothing when the file cannot be read.
QStringList load(const QString& path);

struct Rewrite {
    platform::Result<> result = platform::Result<>::success();
    // The file as it now is: on failure as it still is (or `shown` when it cannot be read).
    SnapshotPtr snapshot;
    // The file holds `shown` less the deleted records, then the lines the filter appended
    // since `shown` was read; otherwise the file had been replaced in between.
    bool followsShown = false;
};

// Deletes the record at `row` of `shown` (every record of `shown` when no row is given) and
// rewrites the file in place with the rest, each line followed by CR LF (zero bytes when
// none is left). Under the lock the file is read again: records the filter appended after
// `shown` was read are kept, and when the file was replaced in between, only a record equal
// to the deleted one is removed from what it now holds. The lines kept are written back byte
// for byte. On failure before the rewrite began, the file is left as it was; a kill at any
// moment leaves the old or the new content once the history is next read.
Rewrite removeRows(const QString& path, const SnapshotPtr& shown, std::optional<qsizetype> row);

// The steps of an in-place rewrite, for tests that end a process at each of them.
enum class RewriteStep { JournalWritten, EndMarked, Committed, Written, Truncated };
void setRewriteStepHook(void (*hook)(RewriteStep));

} // namespace HistoryFile
