/*
 * Builds a window of mxbutton instances for trying the styles by hand, and logs the events they
 * raise. The constructor lays everything out at fixed coordinates: a header row of modes, fourteen
 * style rows of three cells, and eight popup buttons sharing one menu. The log is placed last,
 * down the right side, at the height reached. addButton creates each button and hands it to watch,
 * which routes its signals into log. The log widget exists only once the constructor ends, so log
 * must not be reached before then.
 */
#include "ButtonLab.h"

#include "button/ButtonProperties.h"
#include "button/ui/mxbutton.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// The constructor casts each index s to mx::ButtonStyle(s) and labels that row with entry s, for
// all 14 entries.
const char* const kStyles[] = {"Standard",  "Flat",       "RoundedGradient", "ShadedPanel",
                               "Toolbar",   "WarmGlow",   "SoftGrey",        "LightBlue",
                               "TwoBand",   "HalfGloss",  "TopBand",         "HoverRaised",
                               "HoverFlat", "SystemTheme"};
const char* const kModes[] = {"Command", "Check", "Option"};
// Entry a labels the button whose popup alignment argument is a.
const char* const kAlignments[] = {"below",      "above",        "left",        "right",
                                   "above left", "left, bottom", "above right", "below right"};

// A small round picture so the picture effects show.
QImage picture() {
    // 16 x 16 on a transparent background, so only the blue disc with its white centre shows on
    // the button.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2F, 0x78, 0xC8));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    p.setBrush(Qt::white);
    p.drawEllipse(5, 5, 6, 6);
    return image;
}

constexpr int kWidth = 120;
constexpr int kHeight = 28;

} // namespace

ButtonLab::ButtonLab(QWidget* parent) : QWidget(parent), menu(new QMenu(this)) {
    setWindowTitle(QStringLiteral("Button lab"));
    menu->addAction(QStringLiteral("First item"));
    QAction* preferred = menu->addAction(QStringLiteral("Default item"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Last item"));
    connect(menu, &QMenu::triggered, this,
            [this](QAction* a) { log(QStringLiteral("menu: ") + a->text()); });

    int y = 8;
    for (int m = 0; m < 3; ++m) {
        auto* header = new QLabel(QString::fromLatin1(kModes[m]), this);
        // Columns start at x 150, 310 and 470: 150 plus m times the 120-pixel width and a 40-pixel
        // gap.
        header->setGeometry(150 + m * (kWidth + 40), y, kWidth, 18);
    }
    y += 22;
    for (int s = 0; s < 14; ++s) {
        auto* name = new QLabel(QString::fromLatin1(kStyles[s]), this);
        name->setGeometry(8, y + 5, 130, 18);
        for (int m = 0; m < 3; ++m) {
            // Each row's option buttons form their own group: a container per row and mode.
            auto* container = new QWidget(this);
            // Each cell is 36 pixels wider than the button, room for the 32-pixel partner of the
            // Option column after a 4-pixel gap.
            container->setGeometry(150 + m * (kWidth + 40), y, kWidth + 36, kHeight);
            // The & makes the first letter a mnemonic; watch strips it again for the log.
            mxbutton* b = addButton(container, QRect(0, 0, kWidth, kHeight),
                                    QStringLiteral("&") + QString::fromLatin1(kStyles[s]));
            ButtonModel& model = b->model();
            model.setButtonStyle(mx::ButtonStyle(s));
            model.setMode(mx::Mode(m));
            model.setPictureNormal(picture());
            model.setToolTip(
                QStringLiteral("%1 style in %2 mode")
                    .arg(QString::fromLatin1(kStyles[s]), QString::fromLatin1(kModes[m])));
            model.setTooltipTitle(QString::fromLatin1(kStyles[s]));
            // Icons cycle 1, 2, 3 down the rows (style 4 gets 2), and odd-numbered styles get
            // balloon tooltips.
            model.setToolTipIcon(mx::ToolTipIcon((s % 3) + 1));
            model.setToolTipType(s % 2 ? mx::ToolTipType::Balloon : mx::ToolTipType::Standard);
            // Only the Option column gets a partner, so each row's option button has a second
            // option in its own container to switch against.
            if (m == 2) {
                mxbutton* partner = addButton(container, QRect(kWidth + 4, 0, 32, kHeight), "2");
                partner->model().setButtonStyle(mx::ButtonStyle(s));
                partner->model().setMode(mx::Mode::Option);
                partner->model().setToolTip(QStringLiteral("The other option of this row"));
            }
        }
        // Each style row takes the button height plus 4 pixels, so the 14 rows end at y 478.
        y += kHeight + 4;
    }

    auto* popups = new QLabel(QStringLiteral("Popup menus, alignments 0 to 7:"), this);
    popups->setGeometry(8, y + 6, 300, 18);
    y += 28;
    for (int a = 0; a < 8; ++a) {
        // Four buttons per row: button 5 sits in column 1 at x 136, in the second row 34 pixels
        // lower.
        mxbutton* b = addButton(
            this, QRect(8 + (a % 4) * (kWidth + 8), y + (a / 4) * (kHeight + 6), kWidth, kHeight),
            QStringLiteral("%1 %2").arg(a).arg(QLatin1String(kAlignments[a])));
        b->model().setButtonStyle(mx::ButtonStyle::RoundedGradient);
        b->model().setDropDownSymbol(6);
        b->model().setDropDownSeparator(true);
        b->model().setToolTip(
            QStringLiteral("Opens the menu %1").arg(QLatin1String(kAlignments[a])));
        b->model().setToolTipType(mx::ToolTipType::Balloon);
        b->model().setTooltipBackColor(0xE1FFFF);
        // All eight share one menu and one default action; the triggered connection logs the
        // chosen item whichever button opened it.
        b->setPopupMenu(menu, a, 0, preferred);
    }
    // Here y reaches 582, the window height; the log runs from y 8 to 574, leaving 8 pixels below
    // it.
    y += 2 * (kHeight + 6) + 8;

    eventLog = new QPlainTextEdit(this);
    eventLog->setReadOnly(true);
    eventLog->setAccessibleName(QStringLiteral("Events"));
    eventLog->setGeometry(660, 8, 300, y - 16);
    resize(970, y);
}

mxbutton* ButtonLab::addButton(QWidget* container, const QRect& geometry, const QString& caption) {
    auto* b = new mxbutton(container);
    b->setGeometry(geometry);
    // The default property bag is read before the caption is set; callers set the style, mode and
    // tooltips after this returns.
    b->readProperties(ButtonPropertyBag());
    b->model().setCaption(caption);
    // The object name keeps the & exactly as it appears in the caption.
    b->setObjectName(caption);
    watch(b);
    return b;
}

void ButtonLab::watch(mxbutton* b) {
    // The caption is read when each event is logged, not when the button is watched.
    auto name = [b] { return b->model().caption().remove(QLatin1Char('&')); };
    // Every connection uses the lab as its context, so they end with it; each lambda holds its own
    // copy of b and name.
    connect(b, &mxbutton::clicked, this, [=, this] {
        log(name() + QStringLiteral(": Click, value %1").arg(b->model().value()));
    });
    connect(b, &mxbutton::doubleClicked, this,
            [=, this] { log(name() + QStringLiteral(": DblClick")); });
    connect(b, &mxbutton::mouseLeft, this,
            [=, this] { log(name() + QStringLiteral(": MouseLeave")); });
    connect(b, &mxbutton::mousePressed, this,
            [=, this](qint16 button, qint16 shift, float x, float y) {
                log(name() +
                    QStringLiteral(": MouseDown %1 %2 %3,%4").arg(button).arg(shift).arg(x).arg(y));
            });
    connect(b, &mxbutton::mouseReleased, this,
            [=, this](qint16 button, qint16 shift, float x, float y) {
                log(name() +
                    QStringLiteral(": MouseUp %1 %2 %3,%4").arg(button).arg(shift).arg(x).arg(y));
            });
    connect(b, &mxbutton::keyPressed, this, [=, this](qint16 key, qint16 shift) {
        log(name() + QStringLiteral(": KeyDown %1 %2").arg(key).arg(shift));
    });
    connect(b, &mxbutton::keyReleased, this, [=, this](qint16 key, qint16 shift) {
        log(name() + QStringLiteral(": KeyUp %1 %2").arg(key).arg(shift));
    });
}

void ButtonLab::log(const QString& line) {
    eventLog->appendPlainText(line);
}
