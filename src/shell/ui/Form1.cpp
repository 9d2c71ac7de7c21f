/*
 * Builds the main window in its constructor; Form_Load then applies the skin and fills in the
 * status line, a background page request and the banner, in that order. Target windows and the
 * repair are reached only through static callback tables that the wiring fills. A command runs the
 * registered opener and then unloads this window, or does nothing when no opener is registered.
 * Two timers keep the window current: one re-reads the status file every ten seconds, and the
 * other retries the advertisement picture while the fallback is shown.
 */
#include "shell/ui/Form1.h"

#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/FileAttributes.h"
#include "platform/HttpText.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "platform/ui/UrlOpener.h"
#include "shell/ui/Forms.h"
#include "shell/ui/FrmWelcome.h"
#include "shell/Twips.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QVBoxLayout>

#include <map>

namespace {

const QString kStatusFile = QStringLiteral("\\Times.ini");
const QString kAdPicture = QStringLiteral("\\imgs\\ad.gif");
const QString kLovePicture = QStringLiteral("\\imgs\\love.gif");
const QString kPagePath = QStringLiteral("/tessal/view.htm");
const QString kComplaintPath = QStringLiteral("/tousu");
const QString kUninstaller = QStringLiteral("\\uguide.exe");

// A status file is a short text; a huge one is not read into the window.
constexpr qint64 kMaxStatusFileBytes = 1024 * 1024;

// A function-local static built on first use, so openers may be registered before or after the
// window exists, and they last across loads of the window.
std::map<Form1Target, std::function<void()>>& openers() {
    static std::map<Form1Target, std::function<void()>> table;
    return table;
}

std::function<void()>& repairRunner() {
    static std::function<void()> runner;
    return runner;
}

// Loads straight from the resources at the picture's own size, with no @2x variant.
QPixmap designPicture(const QString& name) {
    return QPixmap(QStringLiteral(":/artwork/") + name);
}

// Each picture is 16 by 16 at y 90, shifted across by x; setMenuPictures later reads its pixmap
// back as a menu icon.
QLabel* menuPicture(const QString& name, QWidget* parent, int x) {
    auto* image = new QLabel(parent);
    image->setPixmap(designPicture(name));
    image->setGeometry(x, 90, 16, 16);
    return image;
}

// Captions sit at y 220, just under the buttons, which start at 73 and are twips(2175) = 145 tall;
// they take the button width, twips(2010) = 134.
SkinLabel* buttonCaption(const QString& text, QWidget* parent, int x) {
    auto* label = new SkinLabel(text, parent);
    label->setGeometry(x, 220, twips(2010), 20);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1d3f66;"));
    return label;
}

// The client area paints a quiet backdrop until a skin takes over the look.
class Form1Client : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // When the window has a style sheet, nothing is painted here and the skin owns the background.
    void paintEvent(QPaintEvent*) override {
        if (!window()->styleSheet().isEmpty())
            return;
        QPainter p(this);
        QLinearGradient face(0, 0, 0, height());
        face.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
        face.setColorAt(1, QColor(0xf8, 0xfb, 0xfe));
        p.fillRect(rect(), face);
    }
};

} // namespace

// The address is recorded first, so LocationURL reports it at once, before any answer arrives or
// even if none does.
void Form1PageRequest::Navigate(const QString& address) {
    m_address = address;
    const int timeoutMs = platform::config().networkTimeoutMs;
    // The answer is not shown; the request must only not hold up the window.
    QThread* worker =
        QThread::create([address, timeoutMs] { platform::fetchText(address, timeoutMs); });
    // The thread deletes itself once the fetch returns.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // A request still under way when the program ends is waited for (its time-out bounds
    // the wait), so the transfer never outlives the libraries it runs on.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    worker->start();
}

// The base handling runs first; the signal follows only for a left release inside the banner, so a
// press dragged off the banner is not a click.
void Form1Banner::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// An empty opener removes the target, which then falls back to windowNotAvailable.
void Form1::setOpener(Form1Target target, std::function<void()> opener) {
    if (opener)
        openers()[target] = std::move(opener);
    else
        openers().erase(target);
}

bool Form1::hasOpener(Form1Target target) {
    return openers().count(target) > 0;
}

// An empty runner leaves the repair command doing nothing.
void Form1::setRepairRunner(std::function<void()> runner) {
    repairRunner() = std::move(runner);
}

Form1::Form1()
    : clientArea(new Form1Client(this)), menuBar(new QMenuBar(this)),
      WebBrowser1(new Form1PageRequest(this)), Timer1(new QTimer(this)), Timer2(new QTimer(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(caption());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    // The order of actions matters, because setMenuPictures assigns icons by position within each
    // menu.
    cmdSystemSettings = menuBar->addMenu(QStringLiteral("系统设置"));
    cmdPWSetting = cmdSystemSettings->addAction(QStringLiteral("密码设置"));
    cmdRepair = cmdSystemSettings->addAction(QStringLiteral("系统修复"));
    line = cmdSystemSettings->addSeparator();
    cmdViewHistory = cmdSystemSettings->addAction(QStringLiteral("查看拦截记录"));
    lines2 = cmdSystemSettings->addSeparator();
    cmdU = cmdSystemSettings->addAction(QStringLiteral("卸载"));
    cmdHelp = menuBar->addMenu(QStringLiteral("帮助"));
    cmdNotice = cmdHelp->addAction(QStringLiteral("公告"));
    cmdUpdate = cmdHelp->addAction(QStringLiteral("升级"));
    // "&&" shows a literal ampersand instead of marking a mnemonic.
    candc = cmdHelp->addAction(QStringLiteral("建议&&投诉"));
    fgx = cmdHelp->addSeparator();
    cmdAbout = cmdHelp->addAction(QStringLiteral("关于"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(clientArea);
    // twips(7260) by twips(4035) is 484 by 269 pixels; the children below are placed in pixels
    // inside this area.
    clientArea->setFixedSize(twips(7260), twips(4035));

    Picture2 = new Form1Banner(clientArea);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(8, 6, 468, 60);
    Picture2->setCursor(Qt::PointingHandCursor);

    // Menu pictures sit under the first large button, out of sight.
    Image1 = menuPicture(QStringLiteral("menu_notice.png"), clientArea, 24);
    Image2 = menuPicture(QStringLiteral("menu_update.png"), clientArea, 42);
    Image3 = menuPicture(QStringLiteral("menu_complaint.png"), clientArea, 60);
    Image4 = menuPicture(QStringLiteral("menu_password.png"), clientArea, 78);
    Image5 = menuPicture(QStringLiteral("menu_repair.png"), clientArea, 96);

    const int buttonWidth = twips(2010);
    const int buttonTop = 73;
    // Left edges of 20, 175 and 330 with a width of 134 leave gaps of 21 pixels.
    const int xs[] = {20, 175, 330};
    mxbutton1 = makeBigButton(designPicture(QStringLiteral("button_protect.png")), clientArea);
    mxbutton2 = makeBigButton(designPicture(QStringLiteral("button_keywords.png")), clientArea);
    mxbutton3 = makeBigButton(designPicture(QStringLiteral("button_update.png")), clientArea);
    BigButton* buttons[] = {mxbutton1, mxbutton2, mxbutton3};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setGeometry(xs[i], buttonTop, buttonWidth, twips(2175));
    mxbutton1->setObjectName(QStringLiteral("mxbutton1"));
    mxbutton2->setObjectName(QStringLiteral("mxbutton2"));
    mxbutton3->setObjectName(QStringLiteral("mxbutton3"));
    // Kept above the menu pictures at x 24 to 112, y 90, which the button's area (x 20 to 154, y
    // 73 to 218) covers.
    mxbutton1->raise();

    SkinLabel1 = buttonCaption(QStringLiteral("不良信息防护"), clientArea, xs[0]);
    SkinLabel2 = buttonCaption(QStringLiteral("词库管理"), clientArea, xs[1]);
    SkinLabel3 = buttonCaption(QStringLiteral("Ardel升级"), clientArea, xs[2]);

    Picture1 = new QLabel(clientArea);
    // The strip and the label over it fill the bottom 24 pixels: y 245 of a height of 269.
    Picture1->setGeometry(0, clientArea->height() - 24, clientArea->width(), 24);
    Picture1->setPixmap(designPicture(QStringLiteral("status_strip.png")));
    SkinLabel4 = new SkinLabel(QStringLiteral("..."), clientArea);
    SkinLabel4->setObjectName(QStringLiteral("SkinLabel4"));
    SkinLabel4->setGeometry(28, clientArea->height() - 22, clientArea->width() - 36, 20);
    SkinLabel4->setStyleSheet(QStringLiteral("color: #34506e; background: transparent;"));

    txtOutPutKW = new QLineEdit(clientArea);
    txtOutPutKW->setVisible(false);

    Timer1->setInterval(10000);
    // The interval stays zero until Form_Load, which starts this timer only when the advertisement
    // picture is missing.
    Timer2->setInterval(0);

    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);
    connect(Picture2, &Form1Banner::clicked, this, &Form1::Picture2_Click);
    onBigButtonClick(mxbutton1, this, &Form1::mxbutton1_Click);
    onBigButtonClick(mxbutton2, this, &Form1::mxbutton2_Click);
    onBigButtonClick(mxbutton3, this, &Form1::mxbutton3_Click);
    connect(cmdPWSetting, &QAction::triggered, this, &Form1::cmdPWSetting_Click);
    connect(cmdRepair, &QAction::triggered, this, &Form1::cmdRepair_Click);
    connect(cmdViewHistory, &QAction::triggered, this, &Form1::cmdViewHistory_Click);
    connect(cmdU, &QAction::triggered, this, &Form1::cmdU_Click);
    connect(cmdNotice, &QAction::triggered, this, &Form1::cmdNotice_Click);
    connect(cmdUpdate, &QAction::triggered, this, &Form1::cmdUpdate_Click);
    connect(candc, &QAction::triggered, this, &Form1::candc_Click);
    connect(cmdAbout, &QAction::triggered, this, &Form1::cmdAbout_Click);

    // Fixed to what the layout asks for: the menu bar plus the client area's fixed size.
    setFixedSize(sizeHint());
}

void Form1::Form_Load() {
    setMenuPictures();
    // From here on a step that fails leaves its piece of the window as designed and the next one
    // runs.
    loadMainSkin(Skin1, this);
    // Fixed again because the skin's style may change what the layout asks for.
    setFixedSize(sizeHint());
    showStatusLine();
    WebBrowser1->Navigate(platform::hostUrl(platform::config().webHost, kPagePath));
    // When the advertisement picture is present, that is the end of it; otherwise the fallback is
    // shown and Timer2 retries the advertisement every five seconds.
    if (!showBannerPicture(kAdPicture)) {
        showBannerPicture(kLovePicture);
        Timer2->setInterval(5000);
        Timer2->start();
    }
    Timer1->start();
}

// Stopped before the registry hides and deletes the window, so no tick reaches it in between.
void Form1::Form_Unload() {
    Timer1->stop();
    Timer2->stop();
}

void Form1::setMenuPictures() {
    // By position, separators counted, as the menus were laid out.
    const QList<QAction*> help = cmdHelp->actions();
    const QList<QAction*> settings = cmdSystemSettings->actions();
    const QLabel* helpPictures[] = {Image1, Image2, Image3};
    const QLabel* settingsPictures[] = {Image4, Image5};
    // The help menu runs notice, update, complaint, separator, about, so Image1 to Image3 go to
    // its first three actions. The settings menu's first two actions are password and repair, for
    // Image4 and Image5. The size checks keep a shorter menu from being indexed past its end.
    for (int i = 0; i < 3 && i < help.size(); ++i)
        help[i]->setIcon(QIcon(helpPictures[i]->pixmap()));
    for (int i = 0; i < 2 && i < settings.size(); ++i)
        settings[i]->setIcon(QIcon(settingsPictures[i]->pixmap()));
}

void Form1::showStatusLine() {
    // A missing or unreadable file shows an empty line until the file can be read again.
    const platform::TextLines text =
        platform::readAnsiLines(platform::appPath(kStatusFile), kMaxStatusFileBytes);
    // Only the file's last line is shown; an empty file also gives an empty line.
    SkinLabel4->setText(text.ok && !text.lines.isEmpty() ? text.lines.last() : QString());
}

bool Form1::showBannerPicture(const QString& relativeName) {
    const QString path = platform::appPath(relativeName);
    // Returns false only when the file is absent. A file that exists but cannot be decoded leaves
    // the banner as it was and still returns true, so the fallback is not tried.
    if (!platform::fileExists(path))
        return false;
    QPixmap picture;
    if (picture.load(path))
        Picture2->setPixmap(picture);
    return true;
}

void Form1::Timer1_Timer() {
    showStatusLine();
}

// Once started, this keeps reloading the advertisement every five seconds until unload, even after
// the picture appears.
void Form1::Timer2_Timer() {
    showBannerPicture(kAdPicture);
}

void Form1::Picture2_Click() {
    // The address came from the network: it goes to the browser as one argument, never
    // through a shell. Without an address there is nothing to open.
    const QString address = FrmWelcome::ADURL();
    if (!address.isEmpty())
        platform::openUrl(address);
}

// The opener runs before this window unloads. When the opener loads a window through the registry,
// the registry is never empty in between, which would otherwise end the program with
// quit-when-empty set.
void Form1::openInsteadOfMain(Form1Target target) {
    const auto found = openers().find(target);
    if (found == openers().end()) {
        windowNotAvailable(target);
        return;
    }
    found->second();
    unloadMe();
}

// Does nothing: the main window stays as it is and nothing is shown.
void Form1::windowNotAvailable(Form1Target) {}

void Form1::mxbutton1_Click() {
    openInsteadOfMain(Form1Target::Protection);
}
void Form1::mxbutton2_Click() {
    openInsteadOfMain(Form1Target::Keywords);
}
void Form1::mxbutton3_Click() {
    openInsteadOfMain(Form1Target::Update);
}
void Form1::cmdPWSetting_Click() {
    openInsteadOfMain(Form1Target::PasswordSetting);
}
void Form1::cmdViewHistory_Click() {
    openInsteadOfMain(Form1Target::History);
}
void Form1::cmdNotice_Click() {
    openInsteadOfMain(Form1Target::Notice);
}
// Both the third large button and this menu item lead to Update.
void Form1::cmdUpdate_Click() {
    openInsteadOfMain(Form1Target::Update);
}
void Form1::cmdAbout_Click() {
    openInsteadOfMain(Form1Target::About);
}

void Form1::cmdRepair_Click() {
    // Unlike the openers, the runner leaves this window loaded; with no runner set, the command
    // does nothing.
    if (repairRunner())
        repairRunner()();
}

void Form1::cmdU_Click() {
    // The message follows whether or not the helper could be started.
    platform::startProgram(platform::appPath(kUninstaller), {},
                           platform::WindowStyle::MinimizedFocus);
    platform::msgBox(QStringLiteral("卸载操作完成，部分操作将在您重启后完成！"), caption(),
                     platform::MsgIcon::None, platform::MsgButtons::Ok);
}

void Form1::candc_Click() {
    // Opens the complaint page of the configured web host in the browser.
    platform::openUrl(platform::hostUrl(platform::config().webHost, kComplaintPath));
}
