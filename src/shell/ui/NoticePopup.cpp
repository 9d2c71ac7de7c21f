/*
 * Implements the notice popup kept in WindowRegistry: a frameless, fixed-size tool window with
 * title, headline, body and closing-hint labels. It makes itself topmost, centres on the primary
 * screen and unloads three seconds after onLoad. showNotice fetches the popup and lets setTexts
 * fill the labels and shrink the body font until the body fits its box; only then does it show the
 * popup. keepClearOf is a separate step a caller can use to move the popup off a screen rectangle
 * it would cover.
 */
#include "shell/ui/NoticePopup.h"

#include "shell/ui/Topmost.h"
#include "shell/ui/WindowRegistry.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

NoticePopup::NoticePopup()
    : titleLabel(new QLabel(tr("Orvalin错误提示"), this)), headlineLabel(new QLabel(this)),
      bodyLabel(new QLabel(this)),
      closingHintLabel(new QLabel(tr("窗口将在3秒后自动关闭。"), this)),
      closeTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("FrmErrorMsg"));
    titleLabel->setObjectName(QStringLiteral("lblTitle"));
    headlineLabel->setObjectName(QStringLiteral("lblErrorTitle"));
    bodyLabel->setObjectName(QStringLiteral("lblErrorC"));
    closingHintLabel->setObjectName(QStringLiteral("lbl"));
    closeTimer->setObjectName(QStringLiteral("Timer1"));
    setWindowTitle(QStringLiteral("Orvalin"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(293, 166);
    // Callers' texts are shown as they are, never read as markup.
    for (QLabel* label : {titleLabel, headlineLabel, bodyLabel, closingHintLabel})
        label->setTextFormat(Qt::PlainText);

    titleLabel->setGeometry(40, 8, 245, 20);
    titleLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    headlineLabel->setGeometry(16, 44, 261, 22);
    headlineLabel->setStyleSheet(QStringLiteral("color: #1d3f66; font-weight: bold;"));
    bodyLabel->setGeometry(16, 68, 261, 64);
    bodyLabel->setWordWrap(true);
    bodyLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bodyLabel->setStyleSheet(QStringLiteral("color: #263238;"));
    closingHintLabel->setGeometry(16, 138, 261, 20);
    closingHintLabel->setStyleSheet(QStringLiteral("color: #455a64;"));

    closeTimer->setInterval(3000);
    closeTimer->setSingleShot(true);
    connect(closeTimer, &QTimer::timeout, this, &NoticePopup::onCloseTimer);
}

void NoticePopup::onLoad() {
    setTopmost(this, true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    closeTimer->start();
}

// Tries four spots around the area in turn (above, below, left, right, each 8 pixels away) and
// moves to the first that lies wholly on the work area without touching it; if none qualifies, the
// popup stays. Example: area (100,100,200,100) has centre (199,149). Above gives (53,-74), which
// is clamped to (53,0), still overlaps and is rejected. Below gives (53,208), which fits, so the
// popup moves there.
void NoticePopup::keepClearOf(const QRect& area) {
    const QRect now = frameGeometry();
    if (!now.intersects(area))
        return;
    // screenAt returns null when the area's centre is on no screen.
    const QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    constexpr int kGap = 8;
    const QSize size = now.size();
    const QPoint centre = area.center();
    const QPoint candidates[] = {
        {centre.x() - size.width() / 2, area.top() - kGap - size.height()},
        {centre.x() - size.width() / 2, area.bottom() + 1 + kGap},
        {area.left() - kGap - size.width(), centre.y() - size.height() / 2},
        {area.right() + 1 + kGap, centre.y() - size.height() / 2},
    };
    for (QPoint topLeft : candidates) {
        // Slid along the area's edge to stay on the screen, never back over the area.
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() + 1 - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), available.top(),
                                std::max(available.top(), available.bottom() + 1 - size.height())));
        const QRect placed(topLeft, size);
        // Clamping can push a spot back over the area, and a popup larger than the screen never
        // fits; both cases are refused here.
        if (available.contains(placed) && !placed.intersects(area)) {
            move(topLeft);
            return;
        }
    }
}

void NoticePopup::onCloseTimer() {
    unload();
}

void NoticePopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, QColor(0xf4, 0xf9, 0xff));
    face.setColorAt(1, QColor(0xd9, 0xe8, 0xf7));
    p.fillRect(rect(), face);
    QLinearGradient bar(0, 0, width(), 0);
    bar.setColorAt(0, QColor(0x1e, 0x6f, 0xc8));
    bar.setColorAt(1, QColor(0x2f, 0xa3, 0x8f));
    p.fillRect(QRect(0, 0, width(), 36), bar);
    // A small shield mark beside the title.
    QPainterPath shield;
    shield.moveTo(20, 8);
    shield.lineTo(31, 12);
    shield.quadTo(31, 25, 20, 30);
    shield.quadTo(9, 25, 9, 12);
    shield.closeSubpath();
    p.fillPath(shield, Qt::white);
    p.setPen(QPen(QColor(0x9f, 0xb8, 0xd3), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void NoticePopup::setTexts(const QString& title, const QString& headline, const QString& body) {
    if (!title.isEmpty())
        titleLabel->setText(title);
    headlineLabel->setText(headline);
    bodyLabel->setText(body);
    fitBodyText();
}

// Starts from the window's font on each call, so a short body after a long one returns to full
// size, then steps down by half a point: from 9 points it tries 9, 8.5 ... 7 and, if none fits,
// settles on 6.5. A font sized in pixels reports a point size of -1, so the loop is skipped and
// that font is kept.
void NoticePopup::fitBodyText() {
    // A body that names several failures is longer than the box; a smaller type keeps all of
    // it readable instead of cutting its end off under the closing hint.
    QFont font = this->font();
    constexpr qreal kSmallestPointSize = 6.5;
    while (font.pointSizeF() > kSmallestPointSize) {
        bodyLabel->setFont(font);
        if (bodyLabel->heightForWidth(bodyLabel->width()) <= bodyLabel->height())
            return;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    bodyLabel->setFont(font);
}

void showNotice(const QString& title, const QString& headline, const QString& body) {
    WindowRegistry::get<NoticePopup>().setTexts(title, headline, body);
    WindowRegistry::show<NoticePopup>();
}
