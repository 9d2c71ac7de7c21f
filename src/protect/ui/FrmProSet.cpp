/*
 * The monitoring switch window. A three-second timer checks the process list for the engine and
 * sets the status picture and the button caption, and that caption decides what a click does.
 * Switching off needs the key drive in the Ready state. It then takes a stop flag from KeyFiles,
 * writes its line beside the program, and says in the shared popup whether any copy was written.
 * Switching on deletes the flag beside the program and starts the engine hidden. Each action, and
 * the back button, ends by showing the main window and unloading this one.
 */
#include "protect/ui/FrmProSet.h"

#include "access/AccessMessages.h"
#include "access/KeyFiles.h"
#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "protect/FindProcess.h"
#include "protect/ui/RepairWindowUi.h"
#include "shell/Twips.h"
#include "shell/ui/Form1.h"
#include "shell/ui/Forms.h"
#include "shell/ui/FrmErrorMsg.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

const QString kEngine = QStringLiteral("\\halvengine.exe");
const QString kStopFlag = QStringLiteral("\\stop.mv");
const QString kSafePicture = QStringLiteral("\\imgs\\state_safe.jpg");
const QString kDangerPicture = QStringLiteral("\\imgs\\state_danger.jpg");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

void FrmProSet::registerWithMainWindow() {
    Form1::setOpener(Form1Target::Protection, [] { Forms::show<FrmProSet>(); });
    // The repair runs against the main window's interface, not this window, so it needs no
    // instance of FrmProSet.
    Form1::setRepairRunner([] { ModRepair::RunRepair(ModRepair::windowUi(&Forms::get<Form1>())); });
}

FrmProSet::FrmProSet()
    : Picture1(new QLabel(this)), SkinLabel1(new SkinLabel(QStringLiteral("当前您可以："), this)),
      Command1(new QPushButton(QStringLiteral("运行监控"), this)),
      SkinLabel2(new SkinLabel(QStringLiteral("提示：当您选择开启监控时，Orvalin会自动跟随系统"
                                              "启动，如果安全软件有报警操作，请您选择放行。"),
                               this)),
      cmdBack(new QPushButton(QStringLiteral("返 回"), this)), Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("FrmProSet"));
    setWindowTitle(QStringLiteral("不良信息防护"));
    setFixedSize(twips(5205), twips(2745));

    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, width(), 80);
    SkinLabel1->setGeometry(14, 84, 200, 20);
    QFont strong = SkinLabel1->font();
    strong.setBold(true);
    SkinLabel1->setFont(strong);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(14, 104, 116, 28);
    Command1->setCursor(Qt::PointingHandCursor);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    // Anchored to the bottom-right corner: 14 px from the right edge, 10 px from the bottom, 80 by
    // 28.
    cmdBack->setGeometry(width() - 14 - 80, height() - 10 - 28, 80, 28);
    // The width leaves room for the back button and a gap, so the wrapped tip never runs under it.
    SkinLabel2->setGeometry(14, 136, width() - 28 - 80 - 12, 46);
    SkinLabel2->setWordWrap(true);
    SkinLabel2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = SkinLabel2->font();
    small.setPixelSize(11);
    SkinLabel2->setFont(small);
    SkinLabel2->setStyleSheet(QStringLiteral("color: #5a6b7d;"));

    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &FrmProSet::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &FrmProSet::Command1_Click);
    connect(cmdBack, &QPushButton::clicked, this, &FrmProSet::cmdBack_Click);
}

void FrmProSet::Form_Load() {
    loadMainSkin(Skin1, this);
    // The first read is the load one, so an unreadable process list shows the engine as running
    // when the window opens.
    Timer1->start();
    updateStatus(true);
}

void FrmProSet::Form_Unload() {
    Timer1->stop();
}

std::optional<bool> FrmProSet::FindProcess(const QString& ProcessName) const {
    return ::FindProcess(ProcessName);
}

void FrmProSet::Timer1_Timer() {
    updateStatus(false);
}

void FrmProSet::updateStatus(bool atLoad) {
    std::optional<bool> running = FindProcess(engineProcessName());
    if (!running) {
        // Unknown: the window opens as running; later it keeps showing what it showed.
        if (!atLoad)
            return;
        running = true;
    }
    QPixmap picture;
    // A missing or unreadable picture leaves the previous pixmap in place.
    if (picture.load(platform::appPath(*running ? kSafePicture : kDangerPicture)))
        Picture1->setPixmap(picture);
    // The caption names what the next click does: a running engine shows the switch-off caption.
    Command1->setText(*running ? switchOffCaption() : switchOnCaption());
}

void FrmProSet::Command1_Click() {
    // Compares the shown text, so the action follows the last refresh, not the engine's live
    // state.
    if (Command1->text() == switchOffCaption())
        switchOff();
    else
        switchOn();
}

void FrmProSet::switchOff() {
    switch (KeyFiles::findKeyDrive()) {
    case KeyFiles::KeyDriveState::NoDrive:
        platform::msgBox(
            AccessMessages::coded(
                QStringLiteral("未检测到可读入的USB设备，无法结束控制。请确认后重试！"),
                QStringLiteral("QLM0*0002")),
            QStringLiteral("错误"), platform::MsgIcon::Exclamation);
        return;
    case KeyFiles::KeyDriveState::NoPairFile:
        AccessMessages::notTheBoundDrive();
        return;
    case KeyFiles::KeyDriveState::Ready:
        break;
    }

    // From here a failing step is skipped; only a flag written nowhere is reported as such.
    // Without a usable pair there is no stop text, and no empty flag is written.
    const KeyFiles::StopFlag flag = KeyFiles::makeStopFlag();
    const bool keyStoreCopyWritten = flag.keyStoreCopyWritten;
    // The copy beside the program is tried only when makeStopFlag succeeded; its line plus CRLF
    // goes through toAnsi and is written atomically.
    const bool appCopyWritten =
        flag.ok && platform::writeFileAtomically(platform::appPath(kStopFlag),
                                                 platform::toAnsi(flag.line + kCrLf))
                       .ok();

    auto& popup = Forms::get<FrmErrorMsg>();
    // One written copy is enough for the success text here.
    if (keyStoreCopyWritten || appCopyWritten) {
        popup.lblErrorTitle->setText(QStringLiteral("关闭指令已下达"));
        popup.lblErrorC->setText(
            QStringLiteral("尊敬的用户：") + kCrLf +
            QStringLiteral("关闭Orvalin监控组件的指令已经成功下达，请您重新启动您的计算机。"));
    } else {
        popup.lblErrorTitle->setText(QStringLiteral("关闭指令未能下达"));
        popup.lblErrorC->setText(QStringLiteral("尊敬的用户：") + kCrLf +
                                 QStringLiteral("关闭Orvalin监控组件的指令未能写入，监控仍在运行。"
                                                "请确认USB设备中的密钥文件完好后重试。"));
    }
    Forms::show<FrmErrorMsg>();
    // The popup stays open while this window hands back to the main window.
    backToMainWindow();
}

void FrmProSet::switchOn() {
    // Each step may fail on its own (no flag to delete, no engine to start); the rest runs.
    QFile::remove(platform::appPath(kStopFlag));
    platform::startProgram(platform::appPath(kEngine), {}, platform::WindowStyle::Hidden);

    auto& popup = Forms::get<FrmErrorMsg>();
    popup.lblErrorTitle->setText(QStringLiteral("开启指令已下达"));
    popup.lblErrorC->setText(
        QStringLiteral("尊敬的用户：") + kCrLf +
        QStringLiteral("开启Orvalin的指令已经成功下达，监控将在数秒内自动启动。"));
    Forms::show<FrmErrorMsg>();
    backToMainWindow();
}

void FrmProSet::paintEvent(QPaintEvent* event) {
    // Until a skin takes over, a quiet backdrop under the controls.
    if (!styleSheet().isEmpty()) {
        Form::paintEvent(event);
        return;
    }
    QPainter p(this);
    // A vertical gradient from the top edge (lighter) to the bottom edge (darker).
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, QColor(0xf8, 0xfb, 0xfe));
    face.setColorAt(1, QColor(0xe4, 0xee, 0xf8));
    p.fillRect(rect(), face);
}

void FrmProSet::cmdBack_Click() {
    backToMainWindow();
}

void FrmProSet::backToMainWindow() {
    Forms::show<Form1>();
    // The main window is shown before this one unloads, so the application always has a window up.
    unloadMe();
}
