/*
 * Edits the user's keyword list in a string-list model shown by a list view. Keywords are added
 * and deleted in the model only, and only Save writes the whole list to the keyword file. onLoad
 * reads the file once; when that fails, m_readError holds the reason and Save refuses, so the file
 * is not overwritten. With the share box ticked, each add also starts a background mail report.
 * One Sending guard is held for it until onReportFinished tells the user the outcome and drops a
 * guard.
 */
#include "keywords/ui/KeywordWindow.h"

#include "keywords/KeywordFile.h"
#include "keywords/ui/FileProblem.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "shell/Twips.h"
#include "shell/ui/NoticePopup.h"
#include "shell/ui/TextFit.h"

#include <QDebug>

#include <limits>

namespace {

// Puts the two sentences of a message on separate lines.
const QString kCrLf = QStringLiteral("\r\n");

// A keyword as a message quotes it: a very long one is cut, with a mark.
QString quoted(const QString& keyword) {
    constexpr int kShown = 40;
    // With kShown at 40, a 50-character keyword shows its first 40 characters and an ellipsis; one
    // of 40 or fewer is quoted whole.
    return keyword.size() > kShown ? keyword.left(kShown) + QStringLiteral("…") : keyword;
}

} // namespace

// Every widget is created with this window as its parent, which owns and deletes it.
KeywordWindow::KeywordWindow()
    : introLabel(
          new SkinLabel(tr("您可以在这里定义您的用户词库，改变将在您保存后自动生效。"), this)),
      addLabel(new SkinLabel(tr("在这里输入您要添加的关键词"), this)),
      keywordEdit(new QLineEdit(this)), addButton(new QPushButton(tr("添 加"), this)),
      listLabel(new SkinLabel(tr("以下是您设定的所有的关键词"), this)),
      keywordList(new QListView(this)), keywordModel(new QStringListModel(this)),
      shareBox(new QCheckBox(tr("同意将新添加的关键词和其他用户共享"), this)),
      deleteButton(new QPushButton(tr("删 除"), this)),
      tipLabel(new SkinLabel(tr("提示：如果是过滤某个网址，您只需填写网址中间的部分。"
                                "例如过滤 www.example.com，只需填写 example。"),
                             this)),
      saveButton(new QPushButton(tr("保 存"), this)),
      backButton(new QPushButton(tr("返 回"), this)), report(new KeywordReport(this)) {
    setObjectName(QStringLiteral("FrmSysSetting"));
    setWindowTitle(tr("用户敏感词管理"));
    setFixedSize(twips(5235), twips(5235));

    introLabel->setObjectName(QStringLiteral("SkinLabel1"));
    addLabel->setObjectName(QStringLiteral("SkiAdd"));
    keywordEdit->setObjectName(QStringLiteral("txtText1"));
    addButton->setObjectName(QStringLiteral("cmdAdd"));
    listLabel->setObjectName(QStringLiteral("SkiAll"));
    keywordList->setObjectName(QStringLiteral("List1"));
    shareBox->setObjectName(QStringLiteral("chk"));
    deleteButton->setObjectName(QStringLiteral("cmdDelete"));
    tipLabel->setObjectName(QStringLiteral("SkinLabel2"));
    saveButton->setObjectName(QStringLiteral("cmdApply"));
    backButton->setObjectName(QStringLiteral("cmdBack"));

    // The labels' own texts name the edit box and the list for screen readers, and each label is
    // set as the buddy of the control it describes.
    keywordEdit->setAccessibleName(addLabel->text());
    keywordList->setAccessibleName(listLabel->text());
    addLabel->setBuddy(keywordEdit);
    listLabel->setBuddy(keywordList);

    // Fixed pixel layout: 12-pixel side margins and buttons 68 wide; each button sits at the right
    // edge, and the field beside it ends 8 pixels before it.
    const int left = 12;
    const int right = width() - 12;
    const int buttonWidth = 68;
    introLabel->setGeometry(left, 8, right - left, 36);
    introLabel->setWordWrap(true);
    addLabel->setGeometry(left, 48, right - left, 18);
    keywordEdit->setGeometry(left, 68, right - left - buttonWidth - 8, 26);
    addButton->setGeometry(right - buttonWidth, 68, buttonWidth, 26);
    listLabel->setGeometry(left, 100, right - left, 18);
    keywordList->setGeometry(left, 120, right - left, 128);
    shareBox->setGeometry(left, 254, right - left - buttonWidth - 8, 24);
    growToFitText(shareBox);
    deleteButton->setGeometry(right - buttonWidth, 253, buttonWidth, 26);
    tipLabel->setGeometry(left, 282, right - left, 32);
    tipLabel->setWordWrap(true);
    tipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The tip is set smaller and greyer than the other labels.
    QFont small = tipLabel->font();
    small.setPixelSize(11);
    tipLabel->setFont(small);
    tipLabel->setStyleSheet(QStringLiteral("color: #5a6b7d;"));
    // Save and Back share the bottom row, 10 pixels above the edge, with Save 8 pixels left of
    // Back.
    saveButton->setGeometry(right - 2 * buttonWidth - 8, height() - 10 - 26, buttonWidth, 26);
    backButton->setGeometry(right - buttonWidth, height() - 10 - 26, buttonWidth, 26);
    keywordList->setModel(keywordModel);
    keywordList->setSelectionMode(QAbstractItemView::SingleSelection);
    keywordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keywordList->setUniformItemSizes(true);
    // A keyword may be as long as the user likes; the edit box would cut it at 32,767.
    keywordEdit->setMaxLength(std::numeric_limits<int>::max());

    connect(addButton, &QPushButton::clicked, this, &KeywordWindow::onAddClicked);
    connect(deleteButton, &QPushButton::clicked, this, &KeywordWindow::onDeleteClicked);
    connect(saveButton, &QPushButton::clicked, this, &KeywordWindow::onSaveClicked);
    connect(backButton, &QPushButton::clicked, this, &KeywordWindow::onBackClicked);
    connect(report, &KeywordReport::finished, this, &KeywordWindow::onReportFinished);
    connect(keywordEdit, &QLineEdit::textChanged, this, &KeywordWindow::onKeywordEdited);
}

void KeywordWindow::onLoad() {
    loadMainSkin(skin, this);
    // Every entry is shown, however many: a list cut short here would be cut in the file by
    // the next save.
    const KeywordFile::List list = KeywordFile::read(KeywordFile::path());
    keywordModel->setStringList(list.entries);
    platform::seedFromClock();
    // Whatever entries came back are still shown; only saving is blocked.
    if (!list.readable)
        tellUnreadableFile(list.errorNumber, list.error);
}

void KeywordWindow::tellUnreadableFile(int errorNumber, const QString& detail) {
    // readProblemText gives a phrase for every errno, so m_readError is non-empty from here on and
    // fileWasRead() turns false.
    m_readError = readProblemText(errorNumber);
    qWarning().noquote() << "orvalin:" << detail;
    platform::msgBox(tr("无法读取词库文件 %1：%2。").arg(KeywordFile::path(), m_readError) + kCrLf +
                         tr("为免覆盖其中的关键词，这个窗口不能保存；添加和删除只在窗口中有效。"),
                     tr("词库无法读取"), platform::MsgIcon::Exclamation);
}

void KeywordWindow::onKeywordEdited(const QString& text) {
    if (!KeywordFile::hasLineBreak(text))
        return;
    // Pasted text with line breaks would become several keywords in the file.
    keywordEdit->setText(KeywordFile::withoutLineBreaks(text));
    // The setText above emitted textChanged again; that nested call finds no line break and
    // returns, so this notice appears once.
    showNotice(QString(), tr("关键词只能是一行"),
               tr("您输入的内容含有换行，换行已从输入框中删去。请检查后再添加。"));
}

void KeywordWindow::onAddClicked() {
    // Taken as typed: a text of spaces is a keyword too.
    const QString text = keywordEdit->text();
    if (!text.isEmpty()) {
        // A new keyword goes to the end of the list, and the view scrolls to it.
        const int row = keywordModel->rowCount();
        keywordModel->insertRows(row, 1);
        keywordModel->setData(keywordModel->index(row), text);
        keywordList->scrollToBottom();
    } else {
        showNotice(QString(), emptyInputHeadline(), emptyInputBody());
    }
    if (shareBox->isChecked()) {
        // The guard is pushed before the send starts, and each finished report pops one, so the
        // window and the program wait while any report is out.
        m_sending.push_back(std::make_unique<Sending>(*this));
        report->sendInBackground(text);
    }
    // Clearing emits textChanged with an empty text, which onKeywordEdited passes over.
    keywordEdit->clear();
}

void KeywordWindow::onReportFinished(const QString& keyword,
                                     const KeywordReport::Outcome& outcome) {
    // The user reads what happened in their own terms; the mail library's words are the
    // details (and go to the error stream).
    using Delivery = KeywordReport::Delivery;
    // A sent report shows nothing; every other delivery gets its own message, with outcome.detail
    // behind the details.
    switch (outcome.delivery) {
    case Delivery::Sent:
        break;
    case Delivery::Failed:
        platform::msgBox(tr("关键词“%1”已保留在列表中，但未能上报：%2。")
                             .arg(quoted(keyword), KeywordReport::failureText(outcome.failure)),
                         tr("关键词上报失败"), platform::MsgIcon::Exclamation,
                         platform::MsgButtons::Ok, outcome.detail);
        break;
    case Delivery::NoTls:
        platform::msgBox(tr("关键词“%1”已保留在列表中，但没有上报：邮件服务器不支持加密连接，"
                            "为保护密码没有登录。")
                             .arg(quoted(keyword)),
                         tr("关键词上报失败"), platform::MsgIcon::Exclamation,
                         platform::MsgButtons::Ok, outcome.detail);
        break;
    case Delivery::MayHaveArrived:
        platform::msgBox(tr("关键词“%1”已交给邮件服务器，但服务器在限定时间内没有确认，"
                            "上报可能已经送达。请不要马上重复上报。")
                             .arg(quoted(keyword)),
                         tr("关键词上报结果不明"), platform::MsgIcon::Information,
                         platform::MsgButtons::Ok, outcome.detail);
        break;
    }
    // Any guard will do: each only holds the window and the program's end, and none is tied to a
    // keyword.
    if (!m_sending.empty())
        m_sending.pop_back(); // last: may end the program
}

void KeywordWindow::onDeleteClicked() {
    const QModelIndexList selected = keywordList->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Only the model changes; the file keeps the keyword until the next save.
    keywordModel->removeRows(selected.first().row(), 1);
    // Nothing stays chosen: a second click must not delete the next keyword.
    keywordList->selectionModel()->clear();
}

void KeywordWindow::onSaveClicked() {
    // Refused when the file could not be read at opening, because writing the window's list would
    // replace keywords that were never shown.
    if (!fileWasRead()) {
        platform::msgBox(tr("词库文件 %1 打开时无法读取（%2），为免覆盖其中的关键词，没有保存。")
                             .arg(KeywordFile::path(), m_readError),
                         tr("保存失败"), platform::MsgIcon::Critical);
        return;
    }
    const QStringList all = entries();
    const platform::Result<> saved = KeywordFile::save(KeywordFile::path(), all);
    if (!saved) {
        // After a failed save, a keyword the file cannot hold is named; otherwise the failure is
        // put down to writing.
        const std::optional<QString> unstorable = KeywordFile::firstUnstorable(all);
        const QString why = unstorable ? tr("关键词“%1”含有无法保存的字符。").arg(*unstorable)
                                       : tr("无法写入词库文件。");
        platform::msgBox(why + kCrLf + tr("关键词没有保存，原来的词库文件保持不变。"),
                         tr("保存失败"), platform::MsgIcon::Critical, platform::MsgButtons::Ok,
                         saved.message());
        return;
    }
    // After a successful save, the list is replaced by KeywordFile::withoutEmpty of its entries.
    keywordModel->setStringList(KeywordFile::withoutEmpty(entries()));
}

void KeywordWindow::onBackClicked() {
    // Unsaved changes are dropped: the next opening starts from the file.
    returnToMain();
}
