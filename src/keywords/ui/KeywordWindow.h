#pragma once

#include "keywords/KeywordReport.h"
#include "shell/ui/AppWindow.h"
#include "shell/ui/Skin.h"
#include "shell/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <vector>

// The user's own keyword list for the filter engine: add, delete, save to "\user.mv"; with
// the share box ticked each added keyword is also reported to the makers by mail.
class KeywordWindow : public AppWindow {
    Q_OBJECT
public:
    KeywordWindow();

    static QString emptyInputHeadline() { return QStringLiteral("输入内容不能为空"); }
    static QString emptyInputBody() {
        return QStringLiteral("您刚刚输入的内容为空内容，空内容的输入可能导致程序出错。"
                              "请认真填写关键词。");
    }

    SkinLabel* introLabel;
    SkinLabel* addLabel;
    QLineEdit* keywordEdit;
    QPushButton* addButton;
    SkinLabel* listLabel;
    QListWidget* keywordList;
    QCheckBox* shareBox;
    QPushButton* deleteButton;
    SkinLabel* tipLabel;
    QPushButton* saveButton;
    QPushButton* backButton;
    KeywordReport* report;
    Skin skin;

    void onLoad() override;

    // The entries as the list shows them, in order.
    QStringList entries() const;

public slots:
    void onAddClicked();
    void onDeleteClicked();
    void onSaveClicked();
    void onBackClicked();
    void onReportFinished(const QString& keyword, bool sent, const QString& error,
                          const QString& reason);

private:
    // One per report still being sent: the window outlives its unloading until each is done.
    std::vector<std::unique_ptr<WindowRegistry::LongOperation>> m_sending;
};
