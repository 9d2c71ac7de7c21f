/*
 * Declares the window that runs an update and shows its results. The constructor lays out the
 * widgets and wires the buttons and the downloader's signals. onLoad reads the installed version
 * lists, and the start button hands them to the owned UpdateProcedure, which reports back through
 * the privately inherited UpdateView overrides. Progress is not drawn on each report: the latest
 * one waits in m_latestProgress, and a single-shot timer puts it on the progress label.
 */
#pragma once

#include "shell/ui/AppWindow.h"
#include "shell/ui/Skin.h"
#include "update/Downloader.h"
#include "update/ProgressBlockFormatter.h"
#include "update/UpdateProcedure.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

// The update window: shows the installed versions and, on "开始更新", runs the update with
// the downloader's stages and progress shown live in its status line and progress block.
class UpdateWindow : public AppWindow, private UpdateView {
    Q_OBJECT
public:
    UpdateWindow();

    SkinLabel* installedTitleLabel;
    SkinLabel* installedProgramLabel;
    SkinLabel* installedDatabaseLabel;
    SkinLabel* serverTitleLabel;
    SkinLabel* serverProgramLabel;
    SkinLabel* serverDatabaseLabel;
    SkinLabel* statusLabel;
    SkinLabel* progressLabel;
    QPushButton* startButton;
    QPushButton* stopButton;
    QPushButton* backButton;
    QLabel* importantUpdateLabel;
    Downloader* downloader;
    Skin skin;

    void onLoad() override;
    void onUnload() override;

    UpdateProcedure& procedure() { return m_procedure; }

public slots:
    void onStartClicked();
    void onStopClicked();
    void onBackClicked();
    void onDownloadProgressed(const QString& url, int received, int fileSize, int speed);
    void onDownloadStatus(int status);

private:
    void setStatusLine(const QString& text) override;
    void setImportantUpdate(const QString& text) override;
    void showImportantUpdate(const QString& text) override;
    void setServerProgramVersion(const QString& version) override;
    void setServerDatabaseVersion(const QString& version) override;
    void announce(const QString& message) override;
    void tellSignatureFailed(const QString& fileName) override;
    void showLatestProgress();

    struct Progress {
        int received;
        int fileSize;
        int speed;
    };

    static constexpr int kProgressRefreshMs = 50;

    // Constructed from *downloader and *this, so it must stay declared after downloader; declared
    // later, downloader is already set when the initializer list reaches this member.
    UpdateProcedure m_procedure;
    ProgressBlockFormatter progressFormatter;
    // While this holds a value, a refresh timer is already pending, so a new report only replaces
    // the value and schedules nothing more.
    std::optional<Progress> m_latestProgress; // reported, not yet on the label
    QString m_installedProgram;
    QString m_installedDatabase;
};
