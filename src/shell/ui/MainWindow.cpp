#include "shell/ui/MainWindow.h"

#include "button/ButtonColors.h"
#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/BackgroundFetch.h"
#include "platform/Config.h"
#include "platform/FileAttributes.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "platform/RegularFile.h"
#include "platform/ui/UrlOpener.h"
#include "shell/StartupLink.h"
#include "shell/Twips.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/TextFit.h"
#include "shell/ui/WindowRegistry.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString kStatusFile = QStringLiteral("\\Times.ini");
const QString kAdPicture = QStringLiteral("\\imgs\\ad.gif");
const QString kLovePicture = QStringLiteral("\\imgs\\love.gif");
const QString kPagePath = QStringLiteral("/tessal/view.htm");
const QString kComplaintPath = QStringLiteral("/tousu");
const QString kUninstaller = QStringLiteral("\\uguide.exe");
// A banner picture is a few kilobytes; a file far larger is not one.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

QPixmap designPicture(const QString& name) {
    return artworkPicture(name);
}

SkinLabel* buttonCaption(const QString& text, QWidget* parent, int x) {
    auto* label = new SkinLabel(text, parent);
    label->setGeometry(x, 220, twips(2010), 20);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1d3f66;"));
    growToFitText(label);
    return label;
}

// The client area paints a quiet backdrop until a skin takes over the look.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        if (window()->styleSheet().isEmpty())
            paintQuietBackdrop(*this);
    }
};

} // namespace

void PageRequest::navigate(const QString& address) {
    m_address = address;
    // The answer is not shown; the request must only not hold up the window.
    platform::fetchTextInBackground(address, platform::config().networkTimeoutMs, this);
}

MainWindow::MainWindow()
    : clientArea(new ClientArea(this)), menuBar(new QMenuBar(this)),
      pageRequest(new PageRequest(this)), statusTimer(new QTimer(this)),
      bannerTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(caption());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    settingsMenu = menuBar->addMenu(tr("系统设置"));
    passwordAction = settingsMenu->addAction(tr("密码设置"));
    repairAction = settingsMenu->addAction(tr("系统修复"));
    settingsMenu->addSeparator();
    historyAction = settingsMenu->addAction(tr("查看拦截记录"));
    settingsMenu->addSeparator();
    uninstallAction = settingsMenu->addAction(tr("卸载"));
    helpMenu = menuBar->addMenu(tr("帮助"));
    noticeAction = helpMenu->addAction(tr("公告"));
    updateAction = helpMenu->addAction(tr("升级"));
    complaintAction = helpMenu->addAction(tr("建议&&投诉"));
    helpMenu->addSeparator();
    aboutAction = helpMenu->addAction(tr("关于"));
    settingsMenu->setObjectName(QStringLiteral("cmdSystemSettings"));
    passwordAction->setObjectName(QStringLiteral("cmdPWSetting"));
    repairAction->setObjectName(QStringLiteral("cmdRepair"));
    historyAction->setObjectName(QStringLiteral("cmdViewHistory"));
    uninstallAction->setObjectName(QStringLiteral("cmdU"));
    helpMenu->setObjectName(QStringLiteral("cmdHelp"));
    noticeAction->setObjectName(QStringLiteral("cmdNotice"));
    updateAction->setObjectName(QStringLiteral("cmdUpdate"));
    complaintAction->setObjectName(QStringLiteral("candc"));
    aboutAction->setObjectName(QStringLiteral("cmdAbout"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(clientArea);
    clientArea->setFixedSize(twips(7260), twips(4035));

    bannerLabel = new ClickableLabel(clientArea);
    bannerLabel->setObjectName(QStringLiteral("Picture2"));
    bannerLabel->setAccessibleName(tr("广告"));
    bannerLabel->setGeometry(8, 6, 468, 60);
    bannerLabel->setCursor(Qt::PointingHandCursor);

    const int buttonTop = 73;
    const int xs[] = {20, 175, 330};
    protectionButton = makeBigButton(QStringLiteral("mxbutton1"), clientArea, xs[0], buttonTop);
    keywordsButton = makeBigButton(QStringLiteral("mxbutton2"), clientArea, xs[1], buttonTop);
    updateButton = makeBigButton(QStringLiteral("mxbutton3"), clientArea, xs[2], buttonTop);
    protectionButton->raise();

    protectionCaption = buttonCaption(tr("不良信息防护"), clientArea, xs[0]);
    keywordsCaption = buttonCaption(tr("词库管理"), clientArea, xs[1]);
    updateCaption = buttonCaption(tr("Ardel升级"), clientArea, xs[2]);
    protectionCaption->setObjectName(QStringLiteral("SkinLabel1"));
    keywordsCaption->setObjectName(QStringLiteral("SkinLabel2"));
    updateCaption->setObjectName(QStringLiteral("SkinLabel3"));
    // A picture-only button is named by the caption a sighted user reads under it.
    protectionButton->setAccessibleName(protectionCaption->text());
    keywordsButton->setAccessibleName(keywordsCaption->text());
    updateButton->setAccessibleName(updateCaption->text());

    statusStrip = new QLabel(clientArea);
    statusStrip->setObjectName(QStringLiteral("Picture1"));
    statusStrip->setAccessibleName(tr("状态栏"));
    statusStrip->setGeometry(0, clientArea->height() - 24, clientArea->width(), 24);
    statusStrip->setPixmap(designPicture(QStringLiteral("status_strip.png")));
    statusLabel = new SkinLabel(QStringLiteral("..."), clientArea);
    statusLabel->setObjectName(QStringLiteral("SkinLabel4"));
    statusLabel->setAccessibleName(tr("状态"));
    statusLabel->setGeometry(28, clientArea->height() - 22, clientArea->width() - 36, 20);
    statusLabel->setStyleSheet(QStringLiteral("color: #34506e; background: transparent;"));

    pageRequest->setObjectName(QStringLiteral("WebBrowser1"));
    statusTimer->setObjectName(QStringLiteral("Timer1"));
    bannerTimer->setObjectName(QStringLiteral("Timer2"));
    statusTimer->setInterval(10000);
    bannerTimer->setInterval(0);

    connect(statusTimer, &QTimer::timeout, this, &MainWindow::onStatusTimer);
    connect(bannerTimer, &QTimer::timeout, this, &MainWindow::onBannerTimer);
    connect(bannerLabel, &ClickableLabel::clicked, this, &MainWindow::onBannerClicked);
    onBigButtonClick(protectionButton, this, &MainWindow::onProtectionClicked);
    onBigButtonClick(keywordsButton, this, &MainWindow::onKeywordsClicked);
    onBigButtonClick(updateButton, this, &MainWindow::onUpdateClicked);
    connect(passwordAction, &QAction::triggered, this, &MainWindow::onPasswordTriggered);
    connect(repairAction, &QAction::triggered, this, &MainWindow::onRepairTriggered);
    connect(historyAction, &QAction::triggered, this, &MainWindow::onHistoryTriggered);
    connect(uninstallAction, &QAction::triggered, this, &MainWindow::onUninstallTriggered);
    connect(noticeAction, &QAction::triggered, this, &MainWindow::onNoticeTriggered);
    connect(updateAction, &QAction::triggered, this, &MainWindow::onUpdateTriggered);
    connect(complaintAction, &QAction::triggered, this, &MainWindow::onComplaintTriggered);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::onAboutTriggered);

    setFixedSize(sizeHint());
}

void MainWindow::onLoad() {
    setMenuPictures();
    // From here on a step that fails leaves its piece of the window as designed and the next one
    // runs.
    loadMainSkin(skin, this);
    setFixedSize(sizeHint());
    matchButtonsToBackdrop();
    showStatusLine();
    pageRequest->navigate(platform::hostUrl(platform::config().webHost, kPagePath));
    if (!showBannerPicture(kAdPicture)) {
        showBannerPicture(kLovePicture);
        bannerTimer->setInterval(5000);
        bannerTimer->start();
    }
    statusTimer->start();
}

void MainWindow::onUnload() {
    statusTimer->stop();
    bannerTimer->stop();
}

void MainWindow::setMenuPictures() {
    noticeAction->setIcon(QIcon(designPicture(QStringLiteral("menu_notice.png"))));
    updateAction->setIcon(QIcon(designPicture(QStringLiteral("menu_update.png"))));
    complaintAction->setIcon(QIcon(designPicture(QStringLiteral("menu_complaint.png"))));
    passwordAction->setIcon(QIcon(designPicture(QStringLiteral("menu_password.png"))));
    repairAction->setIcon(QIcon(designPicture(QStringLiteral("menu_repair.png"))));
}

void MainWindow::matchButtonsToBackdrop() {
    // The backdrop as the window paints it (the skin's or the client area's own), without
    // any control on it; each button takes the colour at its middle.
    QImage backdrop(clientArea->size(), QImage::Format_RGB32);
    backdrop.fill(palette().color(QPalette::Window));
    clientArea->render(&backdrop, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (BigButton* button : {protectionButton, keywordsButton, updateButton}) {
        const QPoint middle = button->geometry().center();
        if (backdrop.rect().contains(middle))
            button->model().setBackColor(mx::fromRgb(backdrop.pixel(middle)));
    }
}

void MainWindow::showStatusLine() {
    // A missing or unreadable file shows an empty line until the file can be read again.
    // The file grows for months; only its end is read.
    const platform::Result<QString> last =
        platform::readLastAnsiLine(platform::appPath(kStatusFile));
    statusLabel->setText(last.valueOr(QString()));
}

bool MainWindow::showBannerPicture(const QString& relativeName) {
    const QString path = platform::appPath(relativeName);
    if (!platform::fileExists(path))
        return false;
    // Read as bytes first: the picture reader would wait for ever on a pipe put in its place.
    const platform::Result<platform::FileBytes> read =
        platform::readRegularFile(path, kMaxPictureBytes);
    QPixmap picture;
    if (read && picture.loadFromData(read->bytes))
        bannerLabel->setPixmap(picture);
    return true;
}

void MainWindow::onStatusTimer() {
    showStatusLine();
}

void MainWindow::onBannerTimer() {
    showBannerPicture(kAdPicture);
}

void MainWindow::onBannerClicked() {
    // The address came from the network: it goes to the browser as one argument, never
    // through a shell. Without an address there is nothing to open.
    const QString address = bannerAddress();
    if (!address.isEmpty())
        platform::openUrl(address);
}

void MainWindow::openInsteadOfMain(Destination destination) {
    if (Navigator::go(destination))
        unload();
}

void MainWindow::onProtectionClicked() {
    openInsteadOfMain(Destination::Protection);
}
void MainWindow::onKeywordsClicked() {
    openInsteadOfMain(Destination::Keywords);
}
void MainWindow::onUpdateClicked() {
    openInsteadOfMain(Destination::Update);
}
void MainWindow::onPasswordTriggered() {
    openInsteadOfMain(Destination::PasswordSetting);
}
void MainWindow::onHistoryTriggered() {
    openInsteadOfMain(Destination::History);
}
void MainWindow::onNoticeTriggered() {
    openInsteadOfMain(Destination::Notice);
}
void MainWindow::onUpdateTriggered() {
    openInsteadOfMain(Destination::Update);
}
void MainWindow::onAboutTriggered() {
    openInsteadOfMain(Destination::About);
}

void MainWindow::onRepairTriggered() {
    // The repair yields to the event loop while it downloads; the user may leave this window
    // meanwhile, and the operation keeps it from being destroyed under this handler.
    WindowRegistry::LongOperation operation(*this);
    Navigator::go(Destination::ComponentRepair);
}

void MainWindow::onUninstallTriggered() {
    // The helper does the uninstalling; when it cannot be started nothing was done, and the
    // user is told so instead of being told it finished.
    const platform::Result<qint64> started = platform::startProgram(
        platform::appPath(kUninstaller), {}, platform::WindowStyle::MinimizedFocus);
    if (started)
        platform::msgBox(tr("卸载操作完成，部分操作将在您重启后完成！"), caption(),
                         platform::MsgIcon::None, platform::MsgButtons::Ok);
    else
        platform::msgBox(tr("无法启动卸载程序，没有进行任何卸载操作。"), caption(),
                         platform::MsgIcon::Exclamation, platform::MsgButtons::Ok,
                         started.message());
}

void MainWindow::onComplaintTriggered() {
    platform::openUrl(platform::hostUrl(platform::config().webHost, kComplaintPath));
}
