#include "keywords/ui/KeywordWindow.h"

#include "keywords/KeywordFile.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "shell/Navigator.h"
#include "shell/Twips.h"
#include "shell/ui/NoticePopup.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

KeywordWindow::KeywordWindow()
    : introLabel(new SkinLabel(
          QStringLiteral("您可以在这里定义您的用户词库，改变将在您保存后自动生效。"), this)),
      addLabel(new SkinLabel(QStringLiteral("在这里输入您要添加的关键词"), this)),
      keywordEdit(new QLineEdit(this)), addButton(new QPushButton(QStringLiteral("添 加"), this)),
      listLabel(new SkinLabel(QStringLiteral("以下是您设定的所有的关键词"), this)),
      keywordList(new QListWidget(this)),
      shareBox(new QCheckBox(QStringLiteral("同意将新添加的关键词和其他用户共享"), this)),
      deleteButton(new QPushButton(QStringLiteral("删 除"), this)),
      tipLabel(new SkinLabel(QStringLiteral("提示：如果是过滤某个网址，您只需填写网址中间的部分。"
                                            "例如过滤 www.example.com，只需填写 example。"),
                             this)),
      saveButton(new QPushButton(QStringLiteral("保 存"), this)),
      backButton(new QPushButton(QStringLiteral("返 回"), this)), report(new KeywordReport(this)) {
    setObjectName(QStringLiteral("FrmSysSetting"));
    setWindowTitle(QStringLiteral("用户敏感词管理"));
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

    keywordEdit->setAccessibleName(addLabel->text());
    keywordList->setAccessibleName(listLabel->text());
    addLabel->setBuddy(keywordEdit);
    listLabel->setBuddy(keywordList);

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
    deleteButton->setGeometry(right - buttonWidth, 253, buttonWidth, 26);
    tipLabel->setGeometry(left, 282, right - left, 32);
    tipLabel->setWordWrap(true);
    tipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = tipLabel->font();
    small.setPixelSize(11);
    tipLabel->setFont(small);
    tipLabel->setStyleSheet(QStringLiteral("color: #5a6b7d;"));
    saveButton->setGeometry(right - 2 * buttonWidth - 8, height() - 10 - 26, buttonWidth, 26);
    backButton->setGeometry(right - buttonWidth, height() - 10 - 26, buttonWidth, 26);
    keywordList->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(addButton, &QPushButton::clicked, this, &KeywordWindow::onAddClicked);
    connect(deleteButton, &QPushButton::clicked, this, &KeywordWindow::onDeleteClicked);
    connect(saveButton, &QPushButton::clicked, this, &KeywordWindow::onSaveClicked);
    connect(backButton, &QPushButton::clicked, this, &KeywordWindow::onBackClicked);
    connect(report, &KeywordReport::finished, this, &KeywordWindow::onReportFinished);
}

void KeywordWindow::onLoad() {
    loadMainSkin(skin, this);
    // Every entry is shown, however many: a list cut short here would be cut in the file by
    // the next save.
    keywordList->addItems(KeywordFile::load(KeywordFile::path()));
    platform::seedFromClock();
}

QStringList KeywordWindow::entries() const {
    QStringList all;
    all.reserve(keywordList->count());
    for (int i = 0; i < keywordList->count(); ++i)
        all << keywordList->item(i)->text();
    return all;
}

void KeywordWindow::onAddClicked() {
    // Taken as typed: a text of spaces is a keyword too.
    const QString text = keywordEdit->text();
    if (!text.isEmpty()) {
        keywordList->addItem(text);
        keywordList->scrollToBottom();
    } else {
        showNotice(QString(), emptyInputHeadline(), emptyInputBody());
    }
    if (shareBox->isChecked()) {
        m_sending.push_back(std::make_unique<WindowRegistry::LongOperation>());
        report->sendInBackground(text);
    }
    keywordEdit->clear();
}

void KeywordWindow::onReportFinished(const QString& keyword, bool sent, const QString& error,
                                     const QString& reason) {
    // The user reads why in their own terms; the mail library's words are the details.
    if (!sent)
        platform::msgBox(tr("关键词“%1”已保留在列表中，但未能上报：%2。").arg(keyword, reason),
                         QStringLiteral("关键词上报失败"), platform::MsgIcon::Exclamation,
                         platform::MsgButtons::Ok, error);
    if (!m_sending.empty())
        m_sending.pop_back();
}

void KeywordWindow::onDeleteClicked() {
    const QList<QListWidgetItem*> selected = keywordList->selectedItems();
    if (!selected.isEmpty())
        delete selected.first();
}

void KeywordWindow::onSaveClicked() {
    const QStringList all = entries();
    const platform::Result saved = KeywordFile::save(KeywordFile::path(), all);
    if (!saved) {
        const std::optional<QString> unstorable = KeywordFile::firstUnstorable(all);
        const QString why = unstorable ? tr("关键词“%1”含有无法保存的字符。").arg(*unstorable)
                                       : tr("无法写入词库文件。");
        platform::msgBox(why + kCrLf + tr("关键词没有保存，原来的词库文件保持不变。"),
                         QStringLiteral("保存失败"), platform::MsgIcon::Critical,
                         platform::MsgButtons::Ok, saved.message());
        return;
    }
    for (int i = keywordList->count() - 1; i >= 0; --i)
        if (keywordList->item(i)->text().isEmpty())
            delete keywordList->item(i);
}

void KeywordWindow::onBackClicked() {
    // Unsaved changes are dropped: the next opening starts from the file.
    Navigator::go(Destination::Main);
    unload();
}
