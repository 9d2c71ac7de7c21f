/*
 * Lists the history file's records and deletes one or all of them. Reading and rewriting go to a
 * background task. Each starts with startBusy(), which turns off the delete buttons and holds a
 * Busy guard. Each ends in showLoaded() or showRewrite(), which update the model and call
 * endBusy(). A deletion hands over the snapshot on screen with the row, and the rewrite's result
 * decides whether the model follows it row by row or is reset.
 */
#include "keywords/ui/HistoryWindow.h"

#include "keywords/ui/FileProblem.h"
#include "platform/Background.h"
#include "platform/MessageBox.h"
#include "shell/Twips.h"

#include <QDebug>

HistoryWindow::HistoryWindow()
    : recordList(new QListView(this)), records(new HistoryModel(this)),
      deleteAllButton(new QPushButton(tr("删除所有记录"), this)),
      deleteSelectedButton(new QPushButton(tr("删除选定记录"), this)),
      backButton(new QPushButton(tr("返回主界面"), this)) {
    setObjectName(QStringLiteral("FrmHistory"));
    setWindowTitle(tr("查看拦截历史记录"));
    setFixedSize(twips(5760), twips(4125));

    recordList->setObjectName(QStringLiteral("List1"));
    deleteAllButton->setObjectName(QStringLiteral("cmdDeleteAll"));
    deleteSelectedButton->setObjectName(QStringLiteral("cmdDeleteSelect"));
    backButton->setObjectName(QStringLiteral("cmdBack"));
    recordList->setAccessibleName(tr("拦截记录"));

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
    // The list fills the window above the button row; gap is the width left after the margins and
    // three buttons, halved, so the middle button sits evenly between the outer two.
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
    // Busy before the read starts, so the delete buttons stay off until the records are shown.
    startBusy();
    const QString path = HistoryFile::path();
    platform::runInBackground<HistoryFile::Read>(
        this, [path] { return HistoryFile::read(path); },
        [this](HistoryFile::Read read) { showLoaded(read); });
}

void HistoryWindow::startBusy() {
    m_busy = std::make_unique<Busy>(*this);
    // The click handlers also check isBusy(), so a click queued before the buttons turned off
    // still does nothing.
    deleteAllButton->setEnabled(false);
    deleteSelectedButton->setEnabled(false);
}

void HistoryWindow::endBusy() {
    deleteAllButton->setEnabled(true);
    deleteSelectedButton->setEnabled(true);
    // Emitted while the Busy guard still holds the window, so receivers run before the window may
    // be let go.
    emit settled();
    m_busy.reset(); // last: may let an unloaded window go
}

void HistoryWindow::showLoaded(const HistoryFile::Read& read) {
    records->reset(read.snapshot);
    if (!read.result) {
        // Shown empty; a deletion reads the file again and refuses as long as it cannot.
        qWarning().noquote() << "orvalin:" << read.result.message();
        platform::msgBox(tr("无法读取拦截记录文件 %1：%2。")
                             .arg(HistoryFile::path(), readProblemText(read.errorNumber)),
                         tr("记录无法读取"), platform::MsgIcon::Exclamation);
    }
    endBusy();
}

void HistoryWindow::onDeleteAllClicked() {
    if (isBusy())
        return;
    removeRows(std::nullopt);
}

void HistoryWindow::onDeleteSelectedClicked() {
    if (isBusy())
        return;
    const QModelIndexList selected = recordList->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return; // nothing chosen: nothing to delete, nothing written
    // Single selection mode leaves at most one selected index, so the first is the chosen record.
    removeRows(selected.first().row());
}

void HistoryWindow::removeRows(std::optional<int> row) {
    startBusy();
    const QString path = HistoryFile::path();
    platform::runInBackground<HistoryFile::Rewrite>(
        this,
        [path, shown = records->snapshot(), row] {
            return HistoryFile::removeRows(path, shown,
                                           row ? std::optional<qsizetype>(*row) : std::nullopt);
        },
        [this, row](HistoryFile::Rewrite rewrite) { showRewrite(rewrite, row); });
}

void HistoryWindow::showRewrite(const HistoryFile::Rewrite& rewrite, std::optional<int> row) {
    if (!rewrite.result) {
        // The file is as it was; so is the list.
        platform::msgBox(tr("记录没有删除，记录文件保持不变。"), tr("删除失败"),
                         platform::MsgIcon::Critical, platform::MsgButtons::Ok,
                         rewrite.result.message());
    } else if (rewrite.followsShown) {
        records->follow(rewrite.snapshot, row);
    } else {
        records->reset(rewrite.snapshot);
    }
    if (rewrite.result) // nothing stays chosen: a second click must not delete the next record
        recordList->selectionModel()->clear();
    endBusy();
}

void HistoryWindow::onBackClicked() {
    returnToMain();
}
