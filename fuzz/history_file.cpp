// The interception history the filter writes: loaded, then records deleted as the history
// window deletes them. Input parts: the file, then the records to delete (one a line, UTF-8).

#include "support/FuzzInput.h"

#include "keywords/HistoryFile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString path = fuzz::scratchFolder() + QStringLiteral("/jl.wvh");
    fuzz::writeFile(path, parts[0]);
    const QStringList records = HistoryFile::load(path);
    const QStringList deleted =
        parts.size() > 1 ? QString::fromUtf8(parts[1]).split(u'\n') : QStringList();

    const HistoryFile::Rewrite rewrite = HistoryFile::removeRecords(path, deleted);
    if (!rewrite.result.ok())
        return 0;
    if (HistoryFile::load(path) != rewrite.records)
        fuzz::fail("the file does not hold the records the rewrite reports");
    QStringList expected = records;
    for (const QString& record : deleted)
        expected.removeOne(record);
    if (rewrite.records != expected)
        fuzz::fail("other records than the deleted ones went");
    return 0;
}
