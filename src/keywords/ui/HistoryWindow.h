#pragma once

#include "keywords/HistoryFile.h"
#include "keywords/ui/HistoryModel.h"
#include "shell/ui/AppWindow.h"
#include "shell/ui/Skin.h"
#include "shell/ui/WindowRegistry.h"

#include <QListView>
#include <QPushButton>

#include <memory>

// What the filter has intercepted, from "\jl.wvh": single records or all of them can be
// deleted. Reading and rewriting run off the window's thread, so a history of a million
// records never freezes it.
class HistoryWindow : public AppWindow {
    Q_OBJECT
public:
    HistoryWindow();

    QListView* recordList;
    HistoryModel* records;
    QPushButton* deleteAllButton;
    QPushButton* deleteSelectedButton;
    QPushButton* backButton;
    Skin skin;

    void onLoad() override;

    // True while the file is being read or rewritten; the delete buttons wait for it.
    bool isBusy() const { return m_busy != nullptr; }

public slots:
    void onDeleteAllClicked();
    void onDeleteSelectedClicked();
    void onBackClicked();

signals:
    // The list shows the file again after a load or a rewrite (successful or not).
    void settled();

private:
    void startBusy();
    void endBusy();
    void showLoaded(const HistoryFile::Read& read);
    void removeRows(std::optional<int> row);
    void showRewrite(const HistoryFile::Rewrite& rewrite, std::optional<int> row);

    // While the file is read or rewritten: the window outlives its unloading, and the program
    // its end, until that is done (a rewrite is never cut short by the program ending).
    struct Busy {
        explicit Busy(AppWindow& window) : operation(window) {}
        WindowRegistry::LongOperation operation;
        WindowRegistry::ProgramEndWait programEnd;
    };
    std::unique_ptr<Busy> m_busy;
};
