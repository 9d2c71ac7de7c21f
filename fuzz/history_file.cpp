// The interception history the filter writes: read, then one record (or all of them)
// deleted as the history window deletes them. Input parts: the file, then the row to delete
// as a decimal number (no second part: delete all).

#include "support/FuzzInput.h"

#include "keywords/HistoryFile.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString path = fuzz::scratchFolder() + QStringLiteral("/jl.wvh");
    fuzz::writeFile(path, parts[0]);
    const HistoryFile::Read shown = HistoryFile::read(path);
    if (!shown.result.ok())
        return 0;
    const qsizetype count = shown.snapshot->size();
    std::optional<qsizetype> row;
    if (parts.size() > 1) {
        if (count == 0)
            return 0;
        row = qsizetype(parts[1].toULongLong() % quint64(count));
    }

    const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(path, shown.snapshot, row);
    if (!rewrite.result.ok())
        return 0;
    if (!rewrite.followsShown)
        fuzz::fail("a file nobody touched meanwhile counts as replaced");
    QStringList expected = shown.snapshot->records();
    if (row)
        expected.removeAt(*row);
    else
        expected.clear();
    if (HistoryFile::load(path) != expected)
        fuzz::fail("other records than the deleted ones went");
    if (rewrite.snapshot->records() != expected)
        fuzz::fail("the rewrite reports other records than the file holds");
    return 0;
}
