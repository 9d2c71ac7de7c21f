// The interception history the filter writes: read, then records deleted as the history
// window deletes them. Input parts: the file, then the records to delete (one a line, UTF-8;
// each deleted by its row, as the window's selection does); no second part deletes all.

#include "support/FuzzInput.h"

#include "keywords/HistoryFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString path = fuzz::scratchFolder() + QStringLiteral("/jl.wvh");
    fuzz::writeFile(path, parts[0]);
    HistoryFile::SnapshotPtr shown = HistoryFile::read(path).snapshot;
    if (shown->records() != HistoryFile::load(path))
        fuzz::fail("a snapshot and a load of the same file differ");

    if (parts.size() < 2) {
        const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(path, shown, std::nullopt);
        if (rewrite.result.ok() && !HistoryFile::load(path).isEmpty())
            fuzz::fail("records are left after deleting all");
        return 0;
    }
    for (const QString& record : QString::fromUtf8(parts[1]).split(u'\n')) {
        QStringList expected = shown->records();
        const qsizetype row = expected.indexOf(record);
        if (row < 0)
            continue;
        const HistoryFile::Rewrite rewrite = HistoryFile::removeRows(path, shown, row);
        if (!rewrite.result.ok())
            return 0;
        expected.removeAt(row);
        if (HistoryFile::load(path) != rewrite.snapshot->records())
            fuzz::fail("the file does not hold the records the rewrite reports");
        if (rewrite.snapshot->records() != expected)
            fuzz::fail("other records than the deleted one went");
        shown = rewrite.snapshot;
    }
    return 0;
}
