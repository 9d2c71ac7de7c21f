/*
 * Runs the program's start-up inside the welcome window's Form_Load, which the registry calls when
 * it first creates the window, before anything is shown. The steps go in a fixed order: version
 * text, then a fetched link file that may set the banner address, then removal of two files beside
 * the program. After that come an optional minimised launch of a sibling program, the login
 * opener, and finally unloading. The banner address and the login opener live in function-local
 * statics, so they outlive the window and can be set before or after it exists.
 */
#include "shell/ui/FrmWelcome.h"

#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/HttpText.h"
#include "platform/ProcessLauncher.h"
#include "shell/StartupLink.h"
#include "shell/Version.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>

#include "platform/FileAttributes.h"

namespace {

// A function-local static is built on first use; it stays a null QString until setADURL or the
// start-up sets it.
QString& adUrl() {
    static QString address;
    return address;
}

// Returns a reference to the stored opener, which stays nullptr until setLoginOpener is called;
// Form_Load then skips the login step.
void (*&loginOpener())() {
    static void (*opener)() = nullptr;
    return opener;
}

void deleteIfPresent(const QString& relativeName) {
    const QString path = platform::appPath(relativeName);
    if (platform::fileExists(path))
        QFile::remove(path); // a locked or protected file stays; start-up goes on
}

} // namespace

QString FrmWelcome::ADURL() {
    return adUrl();
}
void FrmWelcome::setADURL(const QString& address) {
    adUrl() = address;
}
void setLoginOpener(void (*opener)()) {
    loginOpener() = opener;
}

FrmWelcome::FrmWelcome()
    : lblVer(new QLabel(this)),
      lblVorne_Logo(
          new QLabel(QStringLiteral("界面设计：Orvalin 设计组\n程序：Orvalin 开发组"), this)) {
    setObjectName(QStringLiteral("FrmWelcome"));
    setWindowTitle(QStringLiteral("Orvalin"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(400, 230);
    lblVer->setGeometry(300, 196, 90, 20);
    lblVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVer->setStyleSheet(QStringLiteral("color: white;"));
    lblVorne_Logo->setGeometry(16, 176, 240, 44);
    lblVorne_Logo->setStyleSheet(QStringLiteral("color: rgba(255,255,255,200); font-size: 11px;"));
}

QByteArray FrmWelcome::Inet1_OpenURL(const QString& url, int* status, bool* arrived) {
    // status and arrived are written on every call, whatever the fetch returned.
    const auto result = platform::fetchText(url, platform::config().networkTimeoutMs);
    *status = result.status;
    // A body cut off by the time-out or a dropped connection is no answer: half an address
    // must not become the banner's link.
    *arrived = result.complete;
    return result.body;
}

void FrmWelcome::Form_Load() {
    // 1. Version text.
    lblVer->setText(programVersionText());

    // 2. and 3. Link file and link choice.
    const QString webHost = platform::config().webHost;
    LinkAnswer answer;
    answer.body = Inet1_OpenURL(platform::hostUrl(webHost, QStringLiteral("/ad/tessal/url.txt")),
                                &answer.status, &answer.arrived);
    m_linkText = decodeLinkBody(answer.body);
    const QString chosen = chooseAdLink(answer, webHost);
    // Only a null result leaves the previous address, for example one set through setADURL; an
    // empty but non-null one still replaces it.
    if (!chosen.isNull())
        adUrl() = chosen;

    // 4. Uninstaller removal.
    deleteIfPresent(QStringLiteral("\\unins000.exe"));

    // 5. Sibling program launch.
    const QString sibling = platform::appPath(QStringLiteral("\\KWPX.exe"));
    if (platform::fileExists(sibling))
        platform::startProgram(sibling, {}, platform::WindowStyle::MinimizedFocus);

    // 6. Guide removal.
    deleteIfPresent(QStringLiteral("\\guide.exe"));

    // 7. The login window.
    if (loginOpener())
        loginOpener()();

    // 8. Done.
    unloadMe();
}

void FrmWelcome::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width(), height());
    sky.setColorAt(0, QColor(0x17, 0x5f, 0xb4));
    sky.setColorAt(1, QColor(0x23, 0x9f, 0x8c));
    p.fillRect(rect(), sky);
    QFont title = font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 50, width(), 60), Qt::AlignCenter, QStringLiteral("Orvalin"));
    QFont sub = font();
    sub.setPixelSize(16);
    p.setFont(sub);
    p.drawText(QRect(0, 110, width(), 30), Qt::AlignCenter,
               QStringLiteral("守护孩子的绿色上网环境"));
}
