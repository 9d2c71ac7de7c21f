#include "update/ui/DownloadNotification.h"

#include "shell/ui/TextFit.h"
#include "shell/ui/WindowRegistry.h"
#include "update/NotificationPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kUnrollIntervalMs = 20;
constexpr int kDisplayIntervalMs = 1000;
constexpr int kFadeIntervalMs = 20;
constexpr int kFadeDrop = 10; // alpha 255, 245, ... 15: 25 steps

} // namespace

DownloadNotification::DownloadNotification()
    : titleLabel(new QLabel(tr("下载完成！"), this)),
      messageLabel(new QLabel(defaultMessage(), this)), unrollTimer(new QTimer(this)),
      displayTimer(new QTimer(this)), fadeTimer(new QTimer(this)),
      m_picture(QStringLiteral(":/artwork/notification.png")) {
    setObjectName(QStringLiteral("FrmDownFinished"));
    setWindowTitle(tr("下载完成！"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    // A notice must not take the keyboard from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(120, 112);

    titleLabel->setObjectName(QStringLiteral("Label1"));
    titleLabel->setGeometry(8, 8, 73, 17);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    growToFitText(titleLabel);
    titleLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    messageLabel->setObjectName(QStringLiteral("Label2"));
    messageLabel->setGeometry(8, 40, 105, 73);
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = messageLabel->font();
    small.setPixelSize(12);
    messageLabel->setFont(small);
    messageLabel->setStyleSheet(QStringLiteral("color: #1f3550; background: transparent;"));

    unrollTimer->setObjectName(QStringLiteral("Timer1"));
    unrollTimer->setInterval(kUnrollIntervalMs);
    displayTimer->setObjectName(QStringLiteral("Timer2"));
    displayTimer->setInterval(kDisplayIntervalMs);
    fadeTimer->setInterval(kFadeIntervalMs);
    connect(unrollTimer, &QTimer::timeout, this, &DownloadNotification::onUnrollTick);
    connect(displayTimer, &QTimer::timeout, this, &DownloadNotification::onDisplayTick);
    connect(fadeTimer, &QTimer::timeout, this, &DownloadNotification::onFadeTick);
}

QString DownloadNotification::defaultMessage() {
    return tr("不良信息词库已成功完成更新！现在您可以在“Halv”引擎的保护下尽情畅游于"
              "互联网了！");
}

void DownloadNotification::onLoad() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(notificationPosition(screen->geometry(), screen->availableGeometry(), size()));
    m_ticks = 0;
    m_edge = height() - 1;
    m_alpha = 255;
    setWindowOpacity(1.0);
    setMask(QRegion(0, height() - 1, width(), 1));
    unrollTimer->start();
}

void DownloadNotification::onUnrollTick() {
    m_edge -= unrollStep;
    if (m_edge <= 0) {
        unrollTimer->stop();
        displayTimer->start();
    }
    setMask(QRegion(0, visibleTop(), width(), height() - visibleTop()));
}

void DownloadNotification::onDisplayTick() {
    if (++m_ticks >= displayTicks) {
        displayTimer->stop();
        startFade();
    }
}

void DownloadNotification::startFade() {
    if (fadeTimer->isActive())
        return;
    unrollTimer->stop();
    displayTimer->stop();
    m_alpha = 255;
    setWindowOpacity(1.0);
    fadeTimer->start();
}

void DownloadNotification::onFadeTick() {
    setWindowOpacity(m_alpha / 255.0);
    m_alpha -= kFadeDrop;
    if (m_alpha < kFadeDrop) {
        fadeTimer->stop();
        unload();
    }
}

// A message that arrives while the notice fades out would vanish with it; the notice comes
// back at full strength and stays its full time for the new message.
void DownloadNotification::stopFade() {
    fadeTimer->stop();
    m_alpha = 255;
    setWindowOpacity(1.0);
    m_ticks = 0;
    displayTimer->start();
}

void DownloadNotification::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
    else
        p.fillRect(rect(), Qt::white);
}

void DownloadNotification::closeEvent(QCloseEvent* event) {
    // However it is asked to close, the notice fades out first.
    event->ignore();
    startFade();
}

void showDownloadNotification(const QString& message) {
    DownloadNotification& notification = WindowRegistry::get<DownloadNotification>();
    notification.messageLabel->setText(message);
    if (notification.isFading())
        notification.stopFade();
    if (!notification.isVisible())
        notification.show();
}
