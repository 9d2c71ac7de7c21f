#include "keywords/ui/HistoryWindow.h"

#include "keywords/Background.h"
#include "platform/MessageBox.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"

HistoryWindow::HistoryWindow()
    : recordList(new QListView(this)), records(new QStringListModel(this)),
      deleteAllButton(new QPushButton(QStringLiteral("删除所有记录"), this)),
      deleteSelectedButton(new QPushButton(QStringLiteral("删除选定记录"), this)),
      backButton(new QPushButton(QStringLiteral("返回主界面"), this)) {
    setObjectName(QStringLiteral("FrmHistory"));
    setWindowTitle(QStringLiteral("查看拦截历史记录"));
    setFixedSize(twips(5760), twips(4125));

    recordList->setObjectName(QStringLiteral("List1"));
    deleteAllButton->setObjectName(QStringLiteral("cmdDeleteAll"));
    deleteSelectedButton->setObjectName(QStringLiteral("cmdDeleteSelect"));
    backButton->setObjectName(QStringLiteral("cmdBack"));
    recordList->setAccessibleName(QStringLiteral("拦截记录"));

    recordList->setModel(records);
    recordList->setSelectionMode(QAbstractItemView::SingleSelection);
    recordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Equal row heights and a layout in batches between events keep a million records from
    // freezing the window whenever the list changes.
    recordList->setUniformItemSizes(true);
    recordList->setLayoutMode(QListView::Batched);
    recordList->setBatchSize(20000);

    const int margin = 10;
    const int buttonHeight = 28;
    const int buttonWidth = 110;
    const int buttonTop = height() - margin - buttonHeight;
    recordList->setGeometry(margin, margin, width() - 2 * margin, buttonTop - 2 * margin);
    const int gap = (width() - 2 * margin - 3 * buttonWidth) / 2;
    deleteAllButton->setGeometry(margin, buttonTop, buttonWidth, buttonHeight);
    deleteSelectedButton->setGeometry(margin + buttonWidth + gap, buttonTop, buttonWidth,
                                      buttonHeight);
    backButton->setGeometry(width() - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight);

    connect(deleteAllButton, &QPushButton::clicked, this, &HistoryWindow::onDeleteAllClicked);
    connect(deleteSelectedButton, &QPushButton::clicked, this,
            &HistoryWindow::onDeleteSelectedClicked);
    connect(backButton, &QPushButton::clicked, this, &HistoryWindow::onBackClicked);
}

void HistoryWindow::onLoad() {
    loadMainSkin(skin, this);
    startBusy();
    const QString path = HistoryFile::path();
    runInBackground<QStringList>(
        this, [path] { return HistoryFile::load(path); },
        [this](QStringList loaded) { showLoaded(loaded); });
}

void HistoryWindow::startBusy() {
    m_busy = std::make_unique<WindowRegistry::LongOperation>();
    deleteAllButton->setEnabled(false);
    deleteSelectedButton->setEnabled(false);
}

void HistoryWindow::endBusy() {
    deleteAllButton->setEnabled(true);
    deleteSelectedButton->setEnabled(true);
    emit settled();
    m_busy.reset(); // last: may let an unloaded window go
}

void HistoryWindow::showLoaded(const QStringList& loaded) {
    records->setStringList(loaded);
    endBusy();
}

void HistoryWindow::onDeleteAllClicked() {
    if (isBusy())
        return;
    removeRecords(records->stringList(), -1);
}

void HistoryWindow::onDeleteSelectedClicked() {
    if (isBusy())
        return;
    const QModelIndexList selected = recordList->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return; // nothing chosen: nothing to delete, nothing written
    const int row = selected.first().row();
    removeRecords({records->stringList().at(row)}, row);
}

struct HistoryWindow::Change {
    platform::Result result = platform::Result::success();
    // Usually the file holds what the list showed, less the deleted row, plus what the filter
    // appended meanwhile: then only those are handed over. Otherwise everything is.
    bool followsList = false;
    QStringList appended;
    QStringList records;
};

void HistoryWindow::removeRecords(const QStringList& deleted, int selectedRow) {
    startBusy();
    const QString path = HistoryFile::path();
    // The comparison with the list, and freeing a million decoded records, happen on the
    // worker's thread; the window only edits its list.
    runInBackground<Change>(
        this,
        [path, deleted, shown = records->stringList(), selectedRow]() mutable {
            const QStringList before = std::move(shown);
            HistoryFile::Rewrite rewrite = HistoryFile::removeRecords(path, deleted);
            Change change;
            change.result = rewrite.result;
            if (!rewrite.result)
                return change;
            const qsizetype kept = selectedRow >= 0 ? before.size() - 1 : 0;
            change.followsList = rewrite.records.size() >= kept;
            for (qsizetype i = 0; change.followsList && i < kept; ++i)
                change.followsList = rewrite.records[i] == before[i < selectedRow ? i : i + 1];
            if (change.followsList)
                change.appended = rewrite.records.mid(kept);
            else
                change.records = std::move(rewrite.records);
            return change;
        },
        [this, selectedRow](Change change) { showChange(change, selectedRow); });
}

void HistoryWindow::showChange(const Change& change, int selectedRow) {
    if (!change.result) {
        // The file is as it was; so is the list.
        platform::msgBox(QStringLiteral("记录没有删除，记录文件保持不变。") +
                             QStringLiteral("\r\n") + change.result.message(),
                         QStringLiteral("删除失败"), platform::MsgIcon::Critical);
        endBusy();
        return;
    }
    if (!change.followsList) {
        records->setStringList(change.records);
        endBusy();
        return;
    }
    // Edited in place, so that the view keeps its place in a long list.
    if (selectedRow >= 0)
        records->removeRows(selectedRow, 1);
    else
        records->removeRows(0, records->rowCount());
    const int from = records->rowCount();
    if (!change.appended.isEmpty()) {
        records->insertRows(from, int(change.appended.size()));
        for (int i = 0; i < change.appended.size(); ++i)
            records->setData(records->index(from + i), change.appended.at(i));
    }
    endBusy();
}

void HistoryWindow::onBackClicked() {
    Navigator::go(Destination::Main);
    unload();
}
