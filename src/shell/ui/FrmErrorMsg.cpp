/*
 * Builds and drives a fixed-size frameless tool popup that shows a title, a headline and a wrapped
 * body, stays above other windows and unloads itself three seconds after loading. showNotice goes
 * through Forms::get, so the first call creates the popup and runs Form_Load, which makes it
 * topmost, centres it on the primary screen and starts the countdown. A call while the popup is
 * still loaded reuses it, replaces its texts and leaves the running countdown as it is. paintEvent
 * draws the face behind the labels.
 */
#include "shell/ui/FrmErrorMsg.h"

#include "shell/ui/Forms.h"
#include "shell/ui/ModTop.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

FrmErrorMsg::FrmErrorMsg()
    : lblTitle(new QLabel(QStringLiteral("Orvalin错误提示"), this)),
      lblErrorTitle(new QLabel(this)), lblErrorC(new QLabel(this)),
      lbl(new QLabel(QStringLiteral("窗口将在3秒后自动关闭。"), this)), Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("FrmErrorMsg"));
    setWindowTitle(QStringLiteral("Orvalin"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(293, 166);
    // Callers' texts are shown as they are, never read as markup.
    for (QLabel* label : {lblTitle, lblErrorTitle, lblErrorC, lbl})
        label->setTextFormat(Qt::PlainText);

    lblTitle->setGeometry(40, 8, 245, 20);
    lblTitle->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lblErrorTitle->setGeometry(16, 44, 261, 22);
    lblErrorTitle->setStyleSheet(QStringLiteral("color: #1d3f66; font-weight: bold;"));
    lblErrorC->setGeometry(16, 68, 261, 64);
    lblErrorC->setWordWrap(true);
    lblErrorC->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblErrorC->setStyleSheet(QStringLiteral("color: #263238;"));
    lbl->setGeometry(16, 138, 261, 20);
    lbl->setStyleSheet(QStringLiteral("color: #607d8b;"));

    Timer1->setInterval(3000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &FrmErrorMsg::Timer1_Timer);
}

void FrmErrorMsg::Form_Load() {
    ModTop::SetTopmost(this, true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres on the work area: rect() is (0,0)-(292,165) with centre (146,82), so on a work
        // area of 1920 by 1040 whose centre is (959,519) the popup's top-left lands at (813,437).
        move(area.center() - rect().center());
    }
    Timer1->start();
}

void FrmErrorMsg::Timer1_Timer() {
    unloadMe();
}

void FrmErrorMsg::paintEvent(QPaintEvent*) {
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

void showNotice(const QString& title, const QString& headline, const QString& body) {
    // Loading happens before the texts are set, and with it the start of the three-second
    // countdown.
    auto& popup = Forms::get<FrmErrorMsg>();
    // An empty title keeps whatever the title label already shows, the built-in one or a previous
    // caller's.
    if (!title.isEmpty())
        popup.lblTitle->setText(title);
    popup.lblErrorTitle->setText(headline);
    popup.lblErrorC->setText(body);
    Forms::show<FrmErrorMsg>();
}
