/*
 * Builds and runs the button's own tooltip window. The constructor sets the palette and font,
 * sizes the window with layOut, installs itself as an event filter on the owner and starts the
 * wake-up timer. Mouse moves over the owner restart that timer, its timeout calls showAt at the
 * last cursor position, and the fall-asleep timer hides the tip again. layOut stores the title and
 * text sizes that titleRect, textRect and outline later read, and paintEvent fills the outline and
 * then draws the icon, the bold title and the word-wrapped text inside it.
 */
#include "button/ui/ButtonTooltip.h"

#include "button/ButtonColors.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace {

// Layout constants in pixels: the inner margin, the icon side, the balloon stem height and the
// balloon corner radius.
constexpr int kMargin = 6;
constexpr int kIconSize = 16;
constexpr int kStemHeight = 12;
constexpr int kRadius = 8;

QStyle::StandardPixmap iconPixmap(mx::ToolTipIcon icon) {
    switch (icon) {
    case mx::ToolTipIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case mx::ToolTipIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

bool hasIcon(mx::ToolTipIcon icon) {
    // None, and any other value, draws no icon; with an empty title it also gives no title row.
    return icon == mx::ToolTipIcon::Info || icon == mx::ToolTipIcon::Warning ||
           icon == mx::ToolTipIcon::Error;
}

} // namespace

ButtonTooltip::Settings ButtonTooltip::Settings::of(const ButtonModel& model) {
    Settings s;
    s.text = model.toolTip();
    s.title = model.tooltipTitle();
    s.icon = model.toolTipIcon();
    s.balloon = model.toolTipType() == mx::ToolTipType::Balloon;
    // A zero back colour leaves background invalid, so the platform's tooltip colour is used; any
    // other value goes through the control's colour translation.
    if (model.tooltipBackColor() != 0)
        s.background = QColor::fromRgb(mx::toRgb(mx::translateColor(model.tooltipBackColor())));
    s.rightToLeft = model.tooltipRightToLeft();
    return s;
}

ButtonTooltip::ButtonTooltip(QWidget* owner, const Settings& settings)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_owner(owner), m_settings(settings) {
    setObjectName(QStringLiteral("mxbuttonTooltip"));
    // The window is translucent so the corners outside the rounded balloon and the area beside the
    // stem stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setLayoutDirection(settings.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QPalette palette = QApplication::palette(this);
    if (settings.background.isValid())
        palette.setColor(QPalette::ToolTipBase, settings.background);
    setPalette(palette);
    // Uses the same font as Qt's own tooltip labels.
    setFont(QApplication::font("QTipLabel"));
    m_wakeUp.setSingleShot(true);
    m_wakeUp.setInterval(wakeUpDelay());
    m_fallAsleep.setSingleShot(true);
    m_fallAsleep.setInterval(stayTime());
    connect(&m_wakeUp, &QTimer::timeout, this, [this] { showAt(m_lastCursor); });
    connect(&m_fallAsleep, &QTimer::timeout, this, &QWidget::hide);
    // The window is sized before any owner event can call showAt, because showAt clamps the
    // position using the width.
    layOut();
    if (owner) {
        owner->installEventFilter(this);
        // The button turns hot under a resting cursor: the wait for the tip starts now.
        m_lastCursor = QCursor::pos();
        // An empty text never starts the timer, and showAt also refuses empty text.
        if (!m_settings.text.isEmpty())
            m_wakeUp.start();
    }
}

ButtonTooltip::~ButtonTooltip() {
    if (m_owner)
        m_owner->removeEventFilter(this);
}

int ButtonTooltip::wakeUpDelay() const {
    // The running style's tooltip delay, read afresh on each call.
    return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
}

int ButtonTooltip::stayTime() const {
    // As long as the desktop keeps its own tips: ten seconds, more for long texts.
    return 10000 + 40 * std::max<int>(0, int(m_settings.text.size()) - 100);
}

void ButtonTooltip::layOut() {
    const QFontMetrics text(font());
    // The text wraps at the maximum width less both margins; 10000 is only a height large enough
    // that nothing is clipped.
    m_textSize = text.boundingRect(QRect(0, 0, MaximumWidth - 2 * kMargin, 10000), Qt::TextWordWrap,
                                   m_settings.text)
                     .size();
    m_titleSize = QSize();
    if (!m_settings.title.isEmpty() || hasIcon(m_settings.icon)) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics title(bold);
        // The icon takes its side plus a 4-pixel gap from the title's wrap width, and the title
        // row is at least as high as the icon.
        const int iconWidth = hasIcon(m_settings.icon) ? kIconSize + 4 : 0;
        const QSize t =
            title
                .boundingRect(QRect(0, 0, MaximumWidth - 2 * kMargin - iconWidth, 10000),
                              Qt::TextWordWrap, m_settings.title)
                .size();
        m_titleSize = QSize(t.width() + iconWidth, std::max(t.height(), kIconSize));
    }
    const int contentWidth = std::max(m_textSize.width(), m_titleSize.width());
    int height = m_textSize.height() + 2 * kMargin;
    if (m_titleSize.isValid())
        height += m_titleSize.height() + 4;
    const int stem = m_settings.balloon ? kStemHeight : 0;
    // Example: text 100 pixels wide with a title 80 wide gives 100 + 12 = 112, plus 1, so 113
    // wide; a 30-pixel text with no title and no balloon gives 30 + 12 + 1 = 43 high. The extra
    // pixel holds the outline's stroke.
    resize(std::min(MaximumWidth, contentWidth + 2 * kMargin) + 1, height + stem + 1);
}

QRect ButtonTooltip::titleRect() const {
    const int top = kMargin + (m_settings.balloon ? kStemHeight : 0);
    // In balloon mode the stem's height lies above the body, so the rows start below it.
    return QRect(kMargin, top, width() - 2 * kMargin, m_titleSize.height());
}

QRect ButtonTooltip::textRect() const {
    int top = kMargin + (m_settings.balloon ? kStemHeight : 0);
    if (m_titleSize.isValid())
        top += m_titleSize.height() + 4;
    return QRect(kMargin, top, width() - 2 * kMargin, m_textSize.height());
}

QPainterPath ButtonTooltip::outline() const {
    QPainterPath path;
    // Half-pixel offsets put the 1-pixel stroke on whole pixels.
    const QRectF body(0.5, (m_settings.balloon ? kStemHeight : 0) + 0.5, width() - 1.0,
                      height() - 1.0 - (m_settings.balloon ? kStemHeight : 0));
    if (!m_settings.balloon) {
        path.addRect(body);
        return path;
    }
    path.addRoundedRect(body, kRadius, kRadius);
    // The stem points up at the cursor from the balloon's top edge.
    QPainterPath stem;
    // Keeps the stem clear of the rounded corners: its left side stays between 10 and width − 22,
    // so its 12-pixel base ends before the right corner.
    const double x = std::clamp(m_stemX, kRadius + 2, width() - kRadius - 14);
    // The base starts one pixel inside the body so the union joins the stem to the body without a
    // seam; the apex sits on the window's top edge.
    stem.moveTo(x, body.top() + 1);
    stem.lineTo(x, 0.5);
    stem.lineTo(x + 12, body.top() + 1);
    stem.closeSubpath();
    return path.united(stem);
}

void ButtonTooltip::showAt(const QPoint& globalPos) {
    if (m_settings.text.isEmpty() || !m_owner || !m_owner->isVisible())
        return;
    // The tip opens 20 pixels below the cursor, or 4 pixels below it for a balloon whose stem
    // reaches up to the cursor.
    QPoint topLeft = globalPos + QPoint(0, m_settings.balloon ? 4 : 20);
    m_stemX = kRadius + 4;
    // A balloon moves left by the stem offset so the stem's apex lands under the cursor.
    if (m_settings.balloon)
        topLeft.rx() -= m_stemX;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(
            std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        // After clamping, the stem follows the cursor. Example: a cursor at x 5 on a screen
        // starting at 0 gives topLeft −7, clamped to 0, so m_stemX is 5, which outline then raises
        // to 10.
        m_stemX = globalPos.x() - topLeft.x();
    }
    move(topLeft);
    show();
    raise();
    update();
    // The stay time restarts with each showing.
    m_fallAsleep.start();
}

bool ButtonTooltip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_owner)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        m_lastCursor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // Each move restarts the single-shot timer, so the tip shows only after the cursor has
        // rested for the whole delay.
        if (!isVisible() && !m_settings.text.isEmpty())
            m_wakeUp.start(); // the tip waits for the cursor to rest
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // Both timers stop, so a pending show cannot reopen the tip after one of these events.
        m_wakeUp.stop();
        m_fallAsleep.stop();
        hide();
        break;
    default:
        break;
    }
    // Always returns false, so the owner still receives every event.
    return false;
}

void ButtonTooltip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Antialiasing is on only for the balloon's curves; the rectangle is drawn crisp.
    p.setRenderHint(QPainter::Antialiasing, m_settings.balloon);
    const QPainterPath shape = outline();
    p.setPen(palette().color(QPalette::ToolTipText));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawPath(shape);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(palette().color(QPalette::ToolTipText));
    if (m_titleSize.isValid()) {
        QRect title = titleRect();
        if (hasIcon(m_settings.icon)) {
            const QIcon icon = QApplication::style()->standardIcon(iconPixmap(m_settings.icon));
            const QRect iconRect = QStyle::alignedRect(layoutDirection(), Qt::AlignLeft,
                                                       QSize(kIconSize, kIconSize), title);
            icon.paint(&p, iconRect);
            // In right-to-left layout the icon sits at the right, so the title gives up its right
            // side instead of its left.
            if (layoutDirection() == Qt::RightToLeft)
                title.setRight(title.right() - kIconSize - 4);
            else
                title.setLeft(title.left() + kIconSize + 4);
        }
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(title, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextWordWrap, m_settings.title);
        p.setFont(font());
    }
    p.drawText(textRect(), Qt::AlignLeading | Qt::AlignTop | Qt::TextWordWrap, m_settings.text);
}
