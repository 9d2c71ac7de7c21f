// The interception history the filter writes: read, then one record (or all) deleted as the
// history window deletes them. Input parts: the file, then the row to delete as a decimal
// number (none: every record).

#include "support/FuzzInput.h"

#include "keywords/HistoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString path = fuzz::scratchFolder() + QStringLiteral("/jl.wvh");
    fuzz::writeFile(path, parts[0]);
    const HistoryFile::Read read = HistoryFile::read(path);
    if (!read.result.ok() || !read.snapshot)
        fuzz::fail("a regular history file could not be read");
    const QStringList records = read.snapshot->records();
    if (HistoryFile::load(path) != records)
        fuzz::fail("load and read disagree");

    std::optional<qsizetype> row;
    if (parts.size() > 1 && !records.isEmpty())
        row = qsizetype(parts[1].toUInt() % uint(records.size()));
    const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(path, read.snapshot, row);
    if (!rewrite.result.ok())
        return 0;
    QStringList expected;
    if (row) {
        expected = records;
        expected.removeAt(*row);
    }
    // Nothing was appended in between, so the file holds exactly the rest.
    if (!rewrite.followsShown || !rewrite.snapshot || rewrite.snapshot->records() != expected ||
        HistoryFile::load(path) != expected)
        fuzz::fail("other records than the deleted one went");
    return 0;
}
