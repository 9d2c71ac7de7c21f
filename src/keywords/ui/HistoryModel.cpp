/*
 * Shows a shared history snapshot as a list, and swaps snapshots by a full reset or by signalled
 * removals and insertions. While follow() signals, m_limit caps rowCount at the rows the view
 * knows of; at rest it is -1.
 */
#include "keywords/ui/HistoryModel.h"

// A default-made snapshot instead of a null pointer lets rowCount and data dereference it before
// the first reset.
HistoryModel::HistoryModel(QObject* parent)
    : QAbstractListModel(parent), m_snapshot(std::make_shared<const HistoryFile::Snapshot>()) {}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    const int all = int(m_snapshot->size());
    return m_limit < 0 ? all : std::min(all, m_limit);
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // A record is shown cut to a display length: a record of megabytes would take the list,
    // and whoever reads it out, seconds to lay out.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_snapshot->preview(index.row());
    return {};
}

void HistoryModel::reset(HistoryFile::SnapshotPtr snapshot) {
    beginResetModel();
    m_snapshot = std::move(snapshot);
    m_limit = -1;
    endResetModel();
}

void HistoryModel::follow(HistoryFile::SnapshotPtr snapshot, std::optional<int> row) {
    const int before = rowCount();
    const int first = row.value_or(0);
    // Example: with 5 rows shown and row 2 deleted, row 2 is removed and the limit drops to 4; a
    // new snapshot of 6 records then announces rows 4 and 5 as inserted.
    const int removed = row ? 1 : before;
    if (removed > 0) {
        beginRemoveRows(QModelIndex(), first, first + removed - 1);
        m_snapshot = std::move(snapshot);
        m_limit = before - removed;
        endRemoveRows();
    } else {
        m_snapshot = std::move(snapshot);
        m_limit = before;
    }
    const int all = int(m_snapshot->size());
    if (all > m_limit) {
        beginInsertRows(QModelIndex(), m_limit, all - 1);
        m_limit = -1;
        endInsertRows();
    }
    m_limit = -1;
}
