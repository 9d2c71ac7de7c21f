/*
 * Shows a fixed-size window with its picture painted as the background and three white,
 * transparent labels placed at fixed pixel positions. onLoad fills in the version and the site
 * address and starts the single-shot close timer. The timer's timeout and a left click on the bare
 * background both go through backToMainWindow, which stops the timer before returning to the main
 * window. A click on the site link opens the address but leaves the window and its timer running.
 */
#include "update/ui/AboutWindow.h"

#include "platform/Config.h"
#include "platform/ui/UrlOpener.h"
#include "shell/Version.h"
#include "shell/ui/Artwork.h"
#include "update/UpdateAddresses.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Every label and the timer have this window as parent, so Qt deletes them along with it.
AboutWindow::AboutWindow()
    : versionLabel(new QLabel(this)),
      creditsLabel(new QLabel(tr("引擎构架：Halv Engine\r\n引擎语言：CHS\r\n"
                                 "主界面UI：ACTSKIN 4.0"),
                              this)),
      siteLink(new ClickableLabel(this)), closeTimer(new QTimer(this)),
      m_picture(artworkPicture(QStringLiteral("about.png"))) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(tr("关于Orvalin"));
    setFixedSize(399, 230);

    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    // The cast gives the initializer list a single element type, since siteLink is a
    // ClickableLabel pointer.
    for (QLabel* label : {versionLabel, creditsLabel, static_cast<QLabel*>(siteLink)}) {
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    versionLabel->setObjectName(QStringLiteral("lblVer"));
    versionLabel->move(224, 80);
    creditsLabel->setObjectName(QStringLiteral("lblVorne_Logo"));
    // setGeometry sets the laid-out width of 121; the resize below can only widen it. For example,
    // a size hint of 140 makes the label 140 wide, and a hint of 100 keeps it at 121.
    creditsLabel->setGeometry(240, 104, 121, 39);
    // The fonts here run wider than the ones the window was laid out for; the lines stay whole.
    creditsLabel->resize(std::max(121, creditsLabel->sizeHint().width()), 39);
    creditsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    siteLink->setObjectName(QStringLiteral("lblHttpWww"));
    siteLink->move(160, 152);
    siteLink->setCursor(Qt::PointingHandCursor);

    closeTimer->setObjectName(QStringLiteral("Timer1"));
    // Single-shot, so each opening closes the window once. start() in onLoad restarts the
    // countdown from the full 3000 ms.
    closeTimer->setInterval(closeAfterMs);
    closeTimer->setSingleShot(true);
    connect(closeTimer, &QTimer::timeout, this, &AboutWindow::onCloseTimer);
    connect(siteLink, &ClickableLabel::clicked, this, &AboutWindow::onSiteLinkClicked);
}

void AboutWindow::onLoad() {
    // For example, a major of 4 and a minor of 2 give "4.2". adjustSize follows because move set
    // only the label's position, not a size that fits the text.
    versionLabel->setText(
        QStringLiteral("%1.%2").arg(programVersionMajor()).arg(programVersionMinor()));
    versionLabel->adjustSize();
    siteLink->setText(tr("官方网站 ") + webHomeAddress(platform::config()));
    // The accessible name repeats the visible text, so a screen reader speaks the address too.
    siteLink->setAccessibleName(siteLink->text());
    siteLink->adjustSize();
    closeTimer->start();
}

void AboutWindow::onCloseTimer() {
    backToMainWindow();
}

void AboutWindow::onSiteLinkClicked() {
    // The window stays; its timer still closes it.
    platform::openUrl(webHomeAddress(platform::config()));
}

void AboutWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Only the background closes the window; a click on a label other than the link reaches
    // here too and does nothing.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()))
        return;
    backToMainWindow();
}

void AboutWindow::backToMainWindow() {
    // Stopping first keeps a pending timeout from returning to the main window a second time.
    closeTimer->stop();
    returnToMain();
}

void AboutWindow::paintEvent(QPaintEvent*) {
    // Drawn at the origin without scaling; the child labels paint over it.
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
