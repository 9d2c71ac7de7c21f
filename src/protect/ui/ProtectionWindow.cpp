/*
 * The monitoring switch built on AppWindow. A three-second timer refreshes the engine's state
 * through isProcessRunning and stores it in m_engineRunning, and that stored state, not the button
 * text, decides the next click. Switching off checks the key drive through AccessMessages and
 * writes both stop-flag copies through KeyFiles. It has three outcomes: all written, none written,
 * or one missing, which is named. Switching on removes the flag copy beside the program and
 * announces a start only when startProgram succeeded. Every action ends back at the main window.
 */
#include "protect/ui/ProtectionWindow.h"

#include "access/AccessMessages.h"
#include "access/KeyCipher.h"
#include "access/KeyFiles.h"
#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/FileAttributes.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "protect/ProcessDetection.h"
#include "shell/Twips.h"
#include "shell/ui/NoticePopup.h"

#include <QFile>
#include <QPixmap>

namespace {

const QString kEngine = QStringLiteral("\\halvengine.exe");
const QString kSafePicture = QStringLiteral("\\imgs\\state_safe.jpg");
const QString kDangerPicture = QStringLiteral("\\imgs\\state_danger.jpg");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

ProtectionWindow::ProtectionWindow()
    : statusPicture(new QLabel(this)), choiceLabel(new SkinLabel(tr("当前您可以："), this)),
      switchButton(new QPushButton(tr("运行监控"), this)),
      tipLabel(new SkinLabel(tr("提示：当您选择开启监控时，Orvalin会自动跟随系统"
                                "启动，如果安全软件有报警操作，请您选择放行。"),
                             this)),
      backButton(new QPushButton(tr("返 回"), this)), statusTimer(new QTimer(this)) {
    // The object names are the same ones FrmProSet gives its widgets.
    setObjectName(QStringLiteral("FrmProSet"));
    setQuietBackdrop(true);
    setWindowTitle(tr("不良信息防护"));
    setFixedSize(twips(5205), twips(2745));

    statusPicture->setObjectName(QStringLiteral("Picture1"));
    // The picture carries the state but has no text, so it gets an accessible name.
    statusPicture->setAccessibleName(tr("监控状态"));
    choiceLabel->setObjectName(QStringLiteral("SkinLabel1"));
    tipLabel->setObjectName(QStringLiteral("SkinLabel2"));
    statusTimer->setObjectName(QStringLiteral("Timer1"));
    statusPicture->setGeometry(0, 0, width(), 80);
    choiceLabel->setGeometry(14, 84, 200, 20);
    QFont strong = choiceLabel->font();
    strong.setBold(true);
    choiceLabel->setFont(strong);
    switchButton->setObjectName(QStringLiteral("Command1"));
    switchButton->setGeometry(14, 104, 116, 28);
    switchButton->setCursor(Qt::PointingHandCursor);
    backButton->setObjectName(QStringLiteral("cmdBack"));
    backButton->setGeometry(width() - 14 - 80, height() - 10 - 28, 80, 28);
    tipLabel->setGeometry(14, 136, width() - 28 - 80 - 12, 46);
    tipLabel->setWordWrap(true);
    tipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = tipLabel->font();
    small.setPixelSize(11);
    tipLabel->setFont(small);
    tipLabel->setStyleSheet(QStringLiteral("color: #5a6b7d;"));

    statusTimer->setInterval(3000);
    connect(statusTimer, &QTimer::timeout, this, &ProtectionWindow::onStatusTimer);
    connect(switchButton, &QPushButton::clicked, this, &ProtectionWindow::onSwitchClicked);
    connect(backButton, &QPushButton::clicked, this, &ProtectionWindow::onBackClicked);
}

void ProtectionWindow::onLoad() {
    loadMainSkin(skin, this);
    statusTimer->start();
    updateStatus(true);
}

void ProtectionWindow::onUnload() {
    statusTimer->stop();
}

void ProtectionWindow::onStatusTimer() {
    updateStatus(false);
}

void ProtectionWindow::updateStatus(bool atLoad) {
    const platform::Result<bool> found = isProcessRunning(engineProcessName());
    // Unknown: the window opens as running; later it keeps showing what it showed.
    if (!found && !atLoad)
        return;
    // Example: list unreadable at load gives true (shown as running); unreadable on a timer tick
    // has already returned above.
    const bool running = found.valueOr(true);
    QPixmap picture;
    if (picture.load(platform::appPath(running ? kSafePicture : kDangerPicture)))
        statusPicture->setPixmap(picture);
    // Stored together with the picture and caption, so switchTurnsOff always matches what the
    // window shows.
    m_engineRunning = running;
    switchButton->setText(m_engineRunning ? switchOffCaption() : switchOnCaption());
}

void ProtectionWindow::onSwitchClicked() {
    if (switchTurnsOff())
        switchOff();
    else
        switchOn();
}

void ProtectionWindow::switchOff() {
    const auto tellNoDrive = [] {
        platform::msgBox(
            AccessMessages::coded(tr("未检测到可读入的USB设备，无法结束控制。请确认后重试！"),
                                  QStringLiteral("QLM0*0002")),
            tr("错误"), platform::MsgIcon::Exclamation);
    };
    // tellNoDrive is handed over to report a missing drive; any state other than Ready ends the
    // switch-off here.
    if (AccessMessages::checkKeyDrive(tellNoDrive) != KeyFiles::KeyDriveState::Ready)
        return;

    // From here a failing step is skipped and the other copy still tried. The engine may
    // look at either copy, so only both written is a success; a missing one is named.
    const KeyFiles::StopFlags flags = KeyFiles::writeStopFlags();
    // allWritten and noneWritten split the result into three cases; the last branch means exactly
    // one copy was written.
    if (flags.allWritten())
        showNotice(QString(), tr("关闭指令已下达"),
                   tr("尊敬的用户：") + kCrLf +
                       tr("关闭Orvalin监控组件的指令已经成功下达，请您重新启动您的计算机。"));
    else if (flags.noneWritten())
        showNotice(QString(), tr("关闭指令未能下达"),
                   tr("尊敬的用户：") + kCrLf +
                       tr("关闭Orvalin监控组件的指令未能写入，监控仍在运行。"
                          "请确认USB设备中的密钥文件完好后重试。"));
    else
        showNotice(QString(), tr("关闭指令未能完全下达"),
                   tr("尊敬的用户：") + kCrLf +
                       tr("关闭Orvalin监控组件的指令未能写入%1，监控可能仍在运行。"
                          "请确认该文件可以写入后重试。")
                           .arg(flags.appCopyWritten ? tr("程序目录下mavo\\encrypt中的stop.mv")
                                                     : tr("程序目录下的stop.mv")));
    backToMainWindow();
}

void ProtectionWindow::switchOn() {
    // Each step may fail on its own (no flag to delete); the rest runs. Only an engine that
    // really started is announced as starting.
    QFile::remove(KeyFiles::appStopFlagPath());
    const platform::Result<qint64> started =
        platform::startProgram(platform::appPath(kEngine), {}, platform::WindowStyle::Hidden);
    // Succeeds only when the engine process was launched; the notice text follows that result.
    if (started)
        showNotice(QString(), tr("开启指令已下达"),
                   tr("尊敬的用户：") + kCrLf +
                       tr("开启Orvalin的指令已经成功下达，监控将在数秒内自动启动。"));
    else
        showNotice(QString(), tr("开启指令未能执行"),
                   tr("尊敬的用户：") + kCrLf +
                       tr("无法启动Orvalin监控程序，监控没有开启。请运行“系统修复”后重试。"));
    backToMainWindow();
}

void ProtectionWindow::onBackClicked() {
    backToMainWindow();
}

void ProtectionWindow::backToMainWindow() {
    returnToMain();
}
