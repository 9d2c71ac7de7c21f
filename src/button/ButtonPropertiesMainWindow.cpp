/*
 * Paints the three picture looks of each main-window button and packs them, with fixed sizes,
 * style and font, into a property file for the controls mxbutton1 to mxbutton3.
 * mainWindowButtonProperties walks the three instances in order. A running counter ties each
 * instance to button 1, 2 or 3 when it calls mainWindowButtonPicture for the Normal, Hot and Down
 * looks. That function fills the mask-colour backdrop, draws a gradient tile with colours from
 * tileColors, then hands a centred symbol rectangle to one of the three drawing helpers.
 */
#include "button/ButtonPropertiesMainWindow.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

struct Tile {
    QColor top, bottom;
};

// Gives the top and bottom gradient stops for the tile; any look other than Hot or Down gets the
// default pair.
Tile tileColors(mx::ButtonState look) {
    switch (look) {
    case mx::ButtonState::Hot:
        return {QColor(0x74, 0xB4, 0xF2), QColor(0x2F, 0x78, 0xC8)};
    case mx::ButtonState::Down:
        return {QColor(0x1F, 0x5F, 0xA8), QColor(0x17, 0x4A, 0x85)};
    default:
        return {QColor(0x4A, 0x90, 0xD9), QColor(0x1F, 0x5F, 0xA8)};
    }
}

// Draws into r a white shield, pointed at the bottom centre with shoulders at 18% of the height,
// then a green tick across its middle. The tick's offsets are fixed pixels, so they assume the 72
// by 80 symbol box.
void drawShield(QPainter& p, const QRectF& r) {
    QPainterPath shield;
    const double cx = r.center().x();
    shield.moveTo(cx, r.top());
    shield.lineTo(r.right(), r.top() + r.height() * 0.18);
    shield.cubicTo(r.right(), r.top() + r.height() * 0.65, cx + r.width() * 0.2, r.bottom() - 8, cx,
                   r.bottom());
    shield.cubicTo(cx - r.width() * 0.2, r.bottom() - 8, r.left(), r.top() + r.height() * 0.65,
                   r.left(), r.top() + r.height() * 0.18);
    shield.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(shield);
    p.setPen(QPen(QColor(0x2A, 0x9D, 0x45), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(
        QPolygonF({QPointF(cx - 16, r.center().y()), QPointF(cx - 4, r.center().y() + 12),
                   QPointF(cx + 18, r.center().y() - 12)}));
}

// Paints a white card inset 6 pixels on each side, then four blue bars 14 pixels apart starting 14
// below the top. Odd bars stop 30 pixels short of the right edge instead of 18, so the lengths
// alternate long, short.
void drawKeywordList(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r.adjusted(6, 0, -6, 0), 5, 5);
    p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const double y = r.top() + 14 + i * 14;
        p.drawLine(QPointF(r.left() + 18, y), QPointF(r.right() - (i % 2 ? 30 : 18), y));
    }
}

void drawUpdateArrow(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = r.adjusted(6, 6, -6, -6);
    // Qt arc angles are in sixteenths of a degree: the ring starts at 100 degrees and runs 290
    // degrees counter-clockwise, leaving a gap for the arrowhead.
    p.drawArc(ring, 100 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The arrowhead sits on the ring's top edge 6 pixels left of centre, with its point 12 pixels
    // further left.
    const QPointF tip(ring.center().x() - 6, ring.top());
    p.drawPolygon(
        QPolygonF({tip + QPointF(-12, 0), tip + QPointF(10, -13), tip + QPointF(10, 13)}));
}

} // namespace

QImage mainWindowButtonPicture(int button, mx::ButtonState look) {
    // Button 1's Normal picture is 147 rows; every other button and look is 146, and the tile
    // height follows as height - 16.
    const int height = (button == 1 && look == mx::ButtonState::Normal) ? 147 : 146;
    QImage image(134, height, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&image);
    // The tile's outline stays hard-edged: blended edge pixels would not match the mask
    // colour and would draw a grey halo around the tile.
    const int shift = look == mx::ButtonState::Down ? 1 : 0;
    // The 118-wide tile leaves 8 pixels on each side of the 134-wide image; the Down look moves it
    // 1 pixel right and down.
    const QRect tile(8 + shift, 8 + shift, 118, height - 16);
    const Tile colors = tileColors(look);
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, colors.top);
    gradient.setColorAt(1, colors.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(tile, 12, 12);
    // Enabled only after the tile is filled, so just the symbol is smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    // A 72 by 80 box centred on the tile, so the symbol moves with the Down shift.
    const QRectF symbol(tile.center().x() - 36, tile.center().y() - 40, 72, 80);
    switch (button) {
    case 1:
        drawShield(p, symbol);
        break;
    case 2:
        drawKeywordList(p, symbol);
        break;
    default:
        // Any button number other than 1 or 2 gets the arrow, drawn in the box trimmed to 72 by
        // 72.
        drawUpdateArrow(p, symbol.adjusted(0, 4, 0, -4));
        break;
    }
    return image;
}

ButtonPropertyFile mainWindowButtonProperties() {
    struct Instance {
        const char* name;
        qint32 extentX;
    };
    // Names and horizontal extents in button order; the loop's counter relies on this order to
    // pick each picture.
    static const Instance instances[] = {
        {"mxbutton1", 3625}, {"mxbutton2", 3545}, {"mxbutton3", 3545}};
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);

    ButtonPropertyFile file;
    int button = 1;
    for (const Instance& instance : instances) {
        ButtonPropertyBag& bag = file.control(QLatin1String(instance.name));
        bag.writeProperty(QStringLiteral("_extentx"), QVariant::fromValue(instance.extentX));
        bag.writeProperty(QStringLiteral("_extenty"), QVariant::fromValue(qint32(3836)));
        bag.writeProperty(QStringLiteral("ButtonStyle"),
                          QVariant::fromValue(qint32(mx::ButtonStyle::HoverFlat)));
        bag.writeProperty(QStringLiteral("Font"), font);
        // The empty caption is written explicitly because a missing Caption key reads back as the
        // text mxbutton.
        bag.writeProperty(QStringLiteral("Caption"), QString(""));
        bag.writeProperty(QStringLiteral("PictureNormal"),
                          mainWindowButtonPicture(button, mx::ButtonState::Normal));
        bag.writeProperty(QStringLiteral("PictureHot"),
                          mainWindowButtonPicture(button, mx::ButtonState::Hot));
        bag.writeProperty(QStringLiteral("PictureDown"),
                          mainWindowButtonPicture(button, mx::ButtonState::Down));
        // The effects are written as 0 because, left unset, readProperties would load
        // PictureEffectOnOver as 1 and PictureEffectOnDown as 2.
        bag.writeProperty(QStringLiteral("PictureEffectOnOver"), QVariant::fromValue(qint32(0)));
        bag.writeProperty(QStringLiteral("PictureEffectOnDown"), QVariant::fromValue(qint32(0)));
        bag.writeProperty(QStringLiteral("CaptionEffects"), QVariant::fromValue(qint32(0)));
        bag.writeProperty(QStringLiteral("TooltipBackColor"), QVariant::fromValue(qint32(0)));
        ++button;
    }
    return file;
}
