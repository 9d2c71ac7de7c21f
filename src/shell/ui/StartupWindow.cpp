#include "shell/ui/StartupWindow.h"

#include "platform/AppDir.h"
#include "platform/BackgroundFetch.h"
#include "platform/Config.h"
#include "platform/FileAttributes.h"
#include "platform/ProcessLauncher.h"
#include "shell/Navigator.h"
#include "shell/StartupLink.h"
#include "shell/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

void deleteIfPresent(const QString& relativeName) {
    const QString path = platform::appPath(relativeName);
    if (platform::fileExists(path))
        QFile::remove(path); // a locked or protected file stays; start-up goes on
}

} // namespace

StartupWindow::StartupWindow()
    : versionLabel(new QLabel(this)),
      creditsLabel(new QLabel(tr("界面设计：Orvalin 设计组\n程序：Orvalin 开发组"), this)) {
    setObjectName(QStringLiteral("FrmWelcome"));
    versionLabel->setObjectName(QStringLiteral("lblVer"));
    creditsLabel->setObjectName(QStringLiteral("lblVorne_Logo"));
    setWindowTitle(QStringLiteral("Orvalin"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(400, 230);
    versionLabel->setGeometry(300, 196, 90, 20);
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel->setStyleSheet(QStringLiteral("color: white;"));
    creditsLabel->setGeometry(16, 176, 240, 44);
    creditsLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,200); font-size: 11px;"));
}

void StartupWindow::onLoad() {
    // 1. Version text.
    versionLabel->setText(programVersionText());

    // 2. and 3. Link file and link choice. The answer is applied whenever it arrives: the
    // way in never waits for the network, and a banner click before then opens nothing.
    // The fetch itself begins at the event loop's first turn, once the login window is up:
    // the first transfer loads the HTTP library, which would otherwise slow the window's start.
    setBannerFetchPending(true);
    const QString webHost = platform::config().webHost;
    const int timeoutMs = platform::config().networkTimeoutMs;
    QTimer::singleShot(0, QCoreApplication::instance(), [webHost, timeoutMs] {
        platform::fetchTextInBackground(
            platform::hostUrl(webHost, QStringLiteral("/ad/tessal/url.txt")), timeoutMs,
            QCoreApplication::instance(), [webHost](const platform::HttpTextResult& result) {
                LinkAnswer answer;
                // A body cut off by the time-out or a dropped connection is no answer: half
                // an address must not become the banner's link.
                answer.arrived = result.complete;
                answer.status = result.status;
                answer.body = result.body;
                const QString chosen = chooseAdLink(answer, webHost);
                if (!chosen.isNull())
                    setBannerAddress(chosen);
                setBannerFetchPending(false);
            });
    });

    // 4. Uninstaller removal.
    deleteIfPresent(QStringLiteral("\\unins000.exe"));

    // 5. Sibling program launch.
    const QString sibling = platform::appPath(QStringLiteral("\\KWPX.exe"));
    if (platform::fileExists(sibling))
        static_cast<void>(
            platform::startProgram(sibling, {}, platform::WindowStyle::MinimizedFocus));

    // 6. Guide removal.
    deleteIfPresent(QStringLiteral("\\guide.exe"));

    // 7. The login window.
    Navigator::go(Destination::Login);

    // 8. Done.
    unload();
}

void StartupWindow::paintEvent(QPaintEvent*) {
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
    p.drawText(QRect(0, 110, width(), 30), Qt::AlignCenter, tr("守护孩子的绿色上网环境"));
}
