#pragma once

#include "keywords/HistoryFile.h"

#include <QAbstractListModel>

// The history records for a list view, straight from a snapshot of the file: a record is
// decoded when the view shows it, and only as far as it is shown, so a million records, or
// one of 50 MB, cost no more than their bytes.
class HistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit HistoryModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const HistoryFile::SnapshotPtr& snapshot() const { return m_snapshot; }
    QString record(int row) const { return m_snapshot->record(row); }
    QStringList records() const { return m_snapshot->records(); }

    // Shows another snapshot from scratch.
    void reset(HistoryFile::SnapshotPtr snapshot);
    // Shows the snapshot written after deleting `row` (every row when none): that row goes,
    // the records the filter appended meanwhile come in at the end; the view keeps its place.
    void follow(HistoryFile::SnapshotPtr snapshot, std::optional<int> row);

private:
    HistoryFile::SnapshotPtr m_snapshot;
    int m_limit = -1; // rows shown while rows come and go; -1: all of the snapshot
};
