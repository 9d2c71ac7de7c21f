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
    // Equal row heights let the view lay out a million records at once.
    recordList->setUniformItemSizes(true);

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

void HistoryWindow::removeRecords(const QStringList& deleted, int selectedRow) {
    startBusy();
    const QString path = HistoryFile::path();
    runInBackground<HistoryFile::Rewrite>(
        this, [path, deleted] { return HistoryFile::removeRecords(path, deleted); },
        [this, selectedRow](HistoryFile::Rewrite rewrite) { showRewrite(rewrite, selectedRow); });
}

void HistoryWindow::showRewrite(const HistoryFile::Rewrite& rewrite, int selectedRow) {
    if (!rewrite.result) {
        // The file is as it was; so is the list.
        platform::msgBox(QStringLiteral("记录没有删除，记录文件保持不变。") +
                             QStringLiteral("\r\n") + rewrite.result.message(),
                         QStringLiteral("删除失败"), platform::MsgIcon::Critical);
        endBusy();
        return;
    }
    // Where the file changed only as expected (the row gone, records appended), edit the
    // list in place so that the view keeps its place; otherwise show the file anew.
    QStringList expected = records->stringList();
    if (selectedRow >= 0 && selectedRow < expected.size())
        expected.removeAt(selectedRow);
    else
        expected.clear();
    const bool inPlace = rewrite.records.size() >= expected.size() &&
                         std::equal(expected.cbegin(), expected.cend(), rewrite.records.cbegin());
    if (inPlace) {
        if (selectedRow >= 0)
            records->removeRows(selectedRow, 1);
        else
            records->removeRows(0, records->rowCount());
        const int appendedFrom = records->rowCount();
        const int appended = int(rewrite.records.size()) - appendedFrom;
        if (appended > 0) {
            records->insertRows(appendedFrom, appended);
            for (int i = 0; i < appended; ++i)
                records->setData(records->index(appendedFrom + i),
                                 rewrite.records.at(appendedFrom + i));
        }
    } else {
        records->setStringList(rewrite.records);
    }
    endBusy();
}

void HistoryWindow::onBackClicked() {
    Navigator::go(Destination::Main);
    unload();
}
