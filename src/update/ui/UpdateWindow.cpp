#include "update/ui/UpdateWindow.h"

#include "platform/MessageBox.h"
#include "shell/ui/NoticePopup.h"
#include "shell/ui/WindowRegistry.h"
#include "update/UpdateTexts.h"
#include "update/VersionList.h"
#include "update/ui/DownloadNotification.h"

#include <QTimer>

#include <utility>

UpdateWindow::UpdateWindow()
    : installedTitleLabel(new SkinLabel(tr("以下是您计算机上安装的Orvalin的相关版本信息："), this)),
      installedProgramLabel(new SkinLabel(QString(), this)),
      installedDatabaseLabel(new SkinLabel(QString(), this)),
      serverTitleLabel(new SkinLabel(tr("以下是官方网站上Orvalin的相关版本信息："), this)),
      serverProgramLabel(new SkinLabel(QString(), this)),
      serverDatabaseLabel(new SkinLabel(QString(), this)),
      statusLabel(new SkinLabel(tr("连接状态："), this)),
      progressLabel(new SkinLabel(tr("准备："), this)),
      startButton(new QPushButton(tr("开始更新"), this)),
      stopButton(new QPushButton(tr("停止更新"), this)),
      backButton(new QPushButton(tr("返回主界面"), this)), importantUpdateLabel(new QLabel(this)),
      downloader(new Downloader(this)), m_procedure(*downloader, *this) {
    setObjectName(QStringLiteral("FrmUpdate"));
    setQuietBackdrop(true);
    setWindowTitle(tr("Orvalin升级"));
    setFixedSize(401, 167);

    const struct {
        QWidget* widget;
        const char* name;
        QRect geometry;
    } layout[] = {
        {installedTitleLabel, "SkinLabel3", {8, 0, 305, 17}},
        {installedProgramLabel, "LblProgramVer", {8, 16, 265, 17}},
        {installedDatabaseLabel, "LblHostver", {8, 32, 265, 17}},
        {serverTitleLabel, "SkinLabel7", {8, 48, 273, 17}},
        {serverProgramLabel, "LblWebProgramVer", {8, 64, 273, 17}},
        {serverDatabaseLabel, "LblWebHostver", {8, 80, 273, 17}},
        {statusLabel, "SkinLabel1", {0, 96, 289, 17}},
        {progressLabel, "SkinLabel2", {0, 120, 289, 41}},
        {importantUpdateLabel, "LblImportantUpdate", {312, 104, 73, 25}},
        {startButton, "Command1", {296, 72, 100, 24}},
        {stopButton, "Command2", {296, 104, 100, 24}},
        {backButton, "Command3", {296, 136, 100, 25}},
    };
    for (const auto& control : layout) {
        control.widget->setObjectName(QLatin1String(control.name));
        control.widget->setGeometry(control.geometry);
    }
    // The status line and the progress block keep no fixed accessible name: a screen reader
    // reads their changing text.
    progressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = progressLabel->font();
    small.setPixelSize(11);
    progressLabel->setFont(small);
    // Holds the important-update text for the window's own use; the stop button covers it.
    importantUpdateLabel->hide();

    connect(startButton, &QPushButton::clicked, this, &UpdateWindow::onStartClicked);
    connect(stopButton, &QPushButton::clicked, this, &UpdateWindow::onStopClicked);
    connect(backButton, &QPushButton::clicked, this, &UpdateWindow::onBackClicked);
    connect(downloader, &Downloader::progressed, this, &UpdateWindow::onDownloadProgressed);
    connect(downloader, &Downloader::statusChanged, this, &UpdateWindow::onDownloadStatus);
}

void UpdateWindow::onLoad() {
    loadMainSkin(skin, this);
    m_installedProgram = VersionList::read(UpdateProcedure::installedProgramListFile());
    m_installedDatabase = VersionList::read(UpdateProcedure::installedDatabaseListFile());
    installedProgramLabel->setText(UpdateTexts::installedProgramPrefix() + m_installedProgram);
    installedDatabaseLabel->setText(UpdateTexts::installedDatabasePrefix() + m_installedDatabase);
}

void UpdateWindow::onUnload() {
    // The window goes away; a run in progress ends its transfer and starts nothing more.
    m_procedure.cancel();
}

void UpdateWindow::onStartClicked() {
    if (m_procedure.isRunning())
        return;
    // The downloads yield to the event loop; the user may leave meanwhile, and this keeps the
    // window (and the procedure inside it) alive until the run has unwound.
    WindowRegistry::LongOperation operation(*this);
    m_procedure.run(m_installedProgram, m_installedDatabase);
}

void UpdateWindow::onStopClicked() {
    // "停止更新" ends the whole run: the transfer under way and every step after it, so
    // nothing more is fetched, announced or started. With no run there is nothing to stop.
    m_procedure.cancel();
}

void UpdateWindow::onBackClicked() {
    returnToMain();
}

void UpdateWindow::onDownloadProgressed(const QString&, int received, int fileSize, int speed) {
    // A report comes every 512 bytes, on a fast network tens of thousands a second; laying
    // out and repainting the label for each cost more than the transfer itself. The label
    // shows the latest report a short moment later instead, as often as a reader can follow.
    const bool showPending = m_latestProgress.has_value();
    m_latestProgress = Progress{received, fileSize, speed};
    if (!showPending)
        QTimer::singleShot(kProgressRefreshMs, this, &UpdateWindow::showLatestProgress);
}

void UpdateWindow::showLatestProgress() {
    if (const std::optional<Progress> latest = std::exchange(m_latestProgress, std::nullopt))
        progressLabel->setText(
            progressFormatter.format(latest->received, latest->fileSize, latest->speed));
}

void UpdateWindow::onDownloadStatus(int status) {
    statusLabel->setText(UpdateTexts::statusLine(status));
}

void UpdateWindow::setStatusLine(const QString& text) {
    statusLabel->setText(text);
}

void UpdateWindow::setImportantUpdate(const QString& text) {
    importantUpdateLabel->setText(text);
}

void UpdateWindow::showImportantUpdate(const QString& text) {
    showNotice(tr("有重大更新！"), tr("Orvalin有重大更新"), text);
    // The run goes on while the notice is up; it must not hide the buttons that stop it.
    // Clear of the whole window where the screen has room, else at least of the button.
    NoticePopup& popup = WindowRegistry::get<NoticePopup>();
    popup.keepClearOf(frameGeometry());
    popup.keepClearOf(QRect(stopButton->mapToGlobal(QPoint(0, 0)), stopButton->size()));
}

void UpdateWindow::setServerProgramVersion(const QString& version) {
    serverProgramLabel->setText(UpdateTexts::serverProgramPrefix() + version);
}

void UpdateWindow::setServerDatabaseVersion(const QString& version) {
    serverDatabaseLabel->setText(UpdateTexts::serverDatabasePrefix() + version);
}

void UpdateWindow::announce(const QString& message) {
    showDownloadNotification(message);
}

void UpdateWindow::tellSignatureFailed(const QString& fileName) {
    // The status line already says so (the downloader's last status), but a later step
    // overwrites it; the box names the file and stays until it has been read.
    platform::msgBox(UpdateTexts::signatureFailed(fileName), tr("Orvalin升级"),
                     platform::MsgIcon::Critical);
}
