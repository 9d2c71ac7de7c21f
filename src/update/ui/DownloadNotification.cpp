#include "update/ui/DownloadNotification.h"

#include "shell/ui/Artwork.h"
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

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

DownloadNotification::DownloadNotification()
    : titleLabel(new QLabel(tr("下载完成！"), this)),
      messageLabel(new QLabel(defaultMessage(), this)), unrollTimer(new QTimer(this)),
      displayTimer(new QTimer(this)), fadeTimer(new QTimer(this)),
      m_picture(artworkPicture(QStringLiteral("notification.png"))) {
    setObjectName(QStringLiteral("FrmDownFinished"));
    setWindowTitle(tr("下载完成！"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    // A notice must not take the keyboard from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Rows not yet uncovered stay see-through, and the fade is painted into the alpha.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_StyledBackground, false);
    setFixedSize(120, 112);

    titleLabel->setObjectName(QStringLiteral("Label1"));
    titleLabel->setGeometry(8, 8, 73, 17);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    growToFitText(titleLabel);
    setTextColour(titleLabel, Qt::white);
    messageLabel->setObjectName(QStringLiteral("Label2"));
    messageLabel->setGeometry(8, 40, 105, 73);
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = messageLabel->font();
    small.setPixelSize(12);
    messageLabel->setFont(small);
    setTextColour(messageLabel, QColor(0x1f, 0x35, 0x50));
    for (QLabel* label : {titleLabel, messageLabel})
        label->installEventFilter(this);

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
    // Where the window system lets a program place its windows (X11) the notice asks for the
    // corner; a Wayland compositor ignores the request and places the window itself.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(notificationPosition(screen->geometry(), screen->availableGeometry(), size()));
    m_ticks = 0;
    m_edge = height() - 1;
    m_paintedAlpha = 255;
    unrollTimer->start();
}

void DownloadNotification::setMessage(const QString& message) {
    messageLabel->setText(message);
    update();
}

void DownloadNotification::onUnrollTick() {
    m_edge -= unrollStep;
    if (m_edge <= 0) {
        unrollTimer->stop();
        displayTimer->start();
    }
    update();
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
    m_fadeLevel = 255;
    fadeTimer->start();
}

void DownloadNotification::onFadeTick() {
    m_paintedAlpha = m_fadeLevel;
    update();
    m_fadeLevel -= kFadeDrop;
    if (m_fadeLevel < kFadeDrop) {
        fadeTimer->stop();
        unload();
    }
}

// A message that arrives while the notice fades out would vanish with it; the notice comes
// back at full strength and stays its full time for the new message.
void DownloadNotification::stopFade() {
    fadeTimer->stop();
    m_paintedAlpha = 255;
    m_ticks = 0;
    displayTimer->start();
    update();
}

bool DownloadNotification::eventFilter(QObject* watched, QEvent* event) {
    // The labels' texts are part of the window's own frame (see paintEvent).
    if (event->type() == QEvent::Paint && (watched == titleLabel || watched == messageLabel))
        return true;
    return AppWindow::eventFilter(watched, event);
}

// The whole notice at full strength: the picture and the labels' current texts.
QImage DownloadNotification::frame() const {
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    if (!m_picture.isNull())
        p.drawPixmap(rect(), m_picture);
    else
        p.fillRect(rect(), Qt::white);
    for (const QLabel* label : {titleLabel, messageLabel}) {
        if (!label->isVisible())
            continue;
        int flags = int(label->alignment());
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        p.setFont(label->font());
        p.setPen(label->palette().color(QPalette::WindowText));
        p.drawText(label->geometry(), flags, label->text());
    }
    return image;
}

void DownloadNotification::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipRect(0, visibleTop(), width(), height() - visibleTop());
    p.setOpacity(m_paintedAlpha / 255.0);
    p.drawImage(QPoint(0, 0), frame());
}

void DownloadNotification::closeEvent(QCloseEvent* event) {
    // However it is asked to close, the notice fades out first.
    event->ignore();
    startFade();
}

void showDownloadNotification(const QString& message) {
    DownloadNotification& notification = WindowRegistry::get<DownloadNotification>();
    notification.setMessage(message);
    if (notification.isFading())
        notification.stopFade();
    if (!notification.isVisible())
        notification.show();
}
