#pragma once

#include "keywords/KeywordReport.h"
#include "shell/ui/AppWindow.h"
#include "shell/ui/Skin.h"
#include "shell/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>

#include <memory>
#include <vector>

// The user's own keyword list for the filter engine: add, delete, save to "\user.mv"; with
// the share box ticked each added keyword is also reported to the makers by mail. The list
// is a view on a string list, so a hundred thousand keywords open at once.
class KeywordWindow : public AppWindow {
    Q_OBJECT
public:
    KeywordWindow();

    static QString emptyInputHeadline() { return tr("输入内容不能为空"); }
    static QString emptyInputBody() {
        return tr("您刚刚输入的内容为空内容，空内容的输入可能导致程序出错。"
                  "请认真填写关键词。");
    }

    SkinLabel* introLabel;
    SkinLabel* addLabel;
    QLineEdit* keywordEdit;
    QPushButton* addButton;
    SkinLabel* listLabel;
    QListView* keywordList;
    QStringListModel* keywordModel;
    QCheckBox* shareBox;
    QPushButton* deleteButton;
    SkinLabel* tipLabel;
    QPushButton* saveButton;
    QPushButton* backButton;
    KeywordReport* report;
    Skin skin;

    void onLoad() override;

    // The entries as the list shows them, in order.
    QStringList entries() const { return keywordModel->stringList(); }
    // False when "\user.mv" was there but could not be read: save then refuses.
    bool fileWasRead() const { return m_readError.isEmpty(); }

public slots:
    void onAddClicked();
    void onDeleteClicked();
    void onSaveClicked();
    void onBackClicked();
    void onReportFinished(const QString& keyword, const KeywordReport::Outcome& outcome);

private:
    void onKeywordEdited(const QString& text);
    void tellUnreadableFile(int errorNumber, const QString& detail);

    QString m_readError; // why "\user.mv" could not be read, in the user's words
    // One per report still being sent: the window outlives its unloading, and the program
    // its end, until each is done.
    struct Sending {
        explicit Sending(AppWindow& window) : operation(window) {}
        WindowRegistry::LongOperation operation;
        WindowRegistry::ProgramEndWait programEnd;
    };
    std::vector<std::unique_ptr<Sending>> m_sending;
};
