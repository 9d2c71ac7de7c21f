/*
 * Paints the program's fixed artwork into QImages with QPainter: two banners, a safe and a danger
 * status picture, three large button faces, 16-unit menu icons, a status strip, an application
 * icon, a notification frame and an about picture. Every public draw function gets its image from
 * canvas(), which sizes it by the file-wide drawingScale and sets a matching device pixel ratio,
 * so all geometry below is written in fixed logical units. setDrawingScale must therefore run
 * before the draw calls whose output should be sharper. Shared helpers build the recurring pieces
 * (shield, tick, glows, shadowed text, hearts, pill, button card), and the button functions paint
 * their icon over a buttonCard image with a second painter. No state is kept between calls except
 * the scale.
 */
#include "Drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Family used by every text drawn here; if it is not installed, QFont matching falls back to
// another family.
const QString kFontFamily = QStringLiteral("WenQuanYi Micro Hei");

// Sizes are set in pixels, not points, so on a canvas with a device pixel ratio the text grows
// with the scale like the shapes do, instead of following the screen's DPI.
QFont cjkFont(int pixelSize, bool bold = false) {
    QFont font(kFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Read only when canvas() creates an image, so images made before a later setDrawingScale call
// keep the earlier scale.
int drawingScale = 1;

// A picture of w x h in the windows' units, drawScale() pixels to the unit: a painter on it
// draws in those units, so every drawing is the same at each scale, only sharper.
QImage canvas(int w, int h, bool transparent = false) {
    // Example: scale 2 with canvas(468, 60) gives 936 x 120 pixels; the device pixel ratio of 2
    // makes a painter map logical (468, 60) to the far corner. Premultiplied ARGB is the format
    // QPainter draws into fastest.
    QImage image(w * drawingScale, h * drawingScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(drawingScale);
    // A fresh QImage holds undefined pixels, so it is filled before anything is painted;
    // transparent canvases let icons and cards sit on any background.
    image.fill(transparent ? Qt::transparent : Qt::white);
    return image;
}

// The whole picture in the windows' units.
QRect area(const QImage& image) {
    // deviceIndependentSize divides the pixel size by the ratio, so a 936 x 120 image at scale 2
    // yields 468 x 60 again.
    return QRect(QPoint(0, 0), image.deviceIndependentSize().toSize());
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Traced clockwise from the top centre: curved shoulders end 14% down, straight sides run to 45%,
// and two curves meet at the bottom centre point, mirrored about cx. Example for (24, 9, 50, 60):
// top (49, 9), shoulders at y 17.4, sides end at y 36, point at (49, 69).
QPainterPath shieldPath(const QRectF& r) {
    QPainterPath path;
    const double cx = r.center().x();
    path.moveTo(cx, r.top());
    path.cubicTo(cx + r.width() * 0.25, r.top() + r.height() * 0.10, r.right(),
                 r.top() + r.height() * 0.12, r.right(), r.top() + r.height() * 0.14);
    path.lineTo(r.right(), r.top() + r.height() * 0.45);
    path.cubicTo(r.right(), r.top() + r.height() * 0.75, cx + r.width() * 0.2,
                 r.bottom() - r.height() * 0.08, cx, r.bottom());
    path.cubicTo(cx - r.width() * 0.2, r.bottom() - r.height() * 0.08, r.left(),
                 r.top() + r.height() * 0.75, r.left(), r.top() + r.height() * 0.45);
    path.lineTo(r.left(), r.top() + r.height() * 0.14);
    path.cubicTo(r.left(), r.top() + r.height() * 0.12, cx - r.width() * 0.25,
                 r.top() + r.height() * 0.10, cx, r.top());
    path.closeSubpath();
    return path;
}

// The tick is placed by fractions of r: for (20, 16, 24, 24) it runs from (24.32, 28.48) down to
// (30.08, 33.76) and up to (39.68, 22.72). Round caps and joins keep the thick stroke's ends soft;
// the painter keeps this pen and no brush afterwards.
void drawCheck(QPainter& p, const QRectF& r, const QColor& colour, double width) {
    QPainterPath tick;
    tick.moveTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.74);
    tick.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.28);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// A shield with a glossy face and a mark drawn by `mark` inside it.
void drawShield(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    const QPainterPath shield = shieldPath(r);
    p.setPen(Qt::NoPen);
    // The shadow copy goes down first, offset by (1.5, 2), so the face drawn over it leaves only a
    // sliver showing at the lower right.
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawPath(shield.translated(1.5, 2));
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    p.setBrush(face);
    // Outline width follows the shield: 40 wide gives about 1.8, 92 wide about 4.2, and anything
    // under 22 wide is held at 1.
    p.setPen(QPen(QColor(255, 255, 255, 230), std::max(1.0, r.width() / 22)));
    p.drawPath(shield);
    // Gloss on the upper left half.
    QPainterPath gloss;
    // The ellipse spans from 0.3 widths left of the shield to 0.8 widths into it and from above
    // the top to about mid-height, so only the upper-left part of the face is lit.
    gloss.addEllipse(QRectF(r.left() - r.width() * 0.3, r.top() - r.height() * 0.45,
                            r.width() * 1.1, r.height() * 0.95));
    QLinearGradient shine(r.topLeft(), QPointF(r.left(), r.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    // Intersecting with the shield keeps the gloss inside the outline instead of spilling over the
    // drawn edge.
    p.drawPath(shield.intersected(gloss));
}

// Each rect gets a radial gradient of half its width from the centre, white at alpha in the middle
// fading to nothing at the rim; every caller passes squares, so the glow matches the circle. The
// painter is left with no pen.
void softCircles(QPainter& p, const QList<QRectF>& circles, int alpha) {
    p.setPen(Qt::NoPen);
    for (const QRectF& c : circles) {
        QRadialGradient glow(c.center(), c.width() / 2);
        glow.setColorAt(0, QColor(255, 255, 255, alpha));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(glow);
        p.drawEllipse(c);
    }
}

// The shadow is drawn first, one unit down and right, then the text over it; at is the baseline
// start, as QPainter::drawText takes a point. The pen is left in the text colour.
void drawTextWithShadow(QPainter& p, const QPointF& at, const QString& text, const QFont& font,
                        const QColor& colour, const QColor& shadow) {
    p.setFont(font);
    p.setPen(shadow);
    p.drawText(at + QPointF(1, 1), text);
    p.setPen(colour);
    p.drawText(at, text);
}

// s is half of size: for size 40, s is 20, the bottom point sits 18 below the centre and the notch
// between the lobes 7 above it. The two curves mirror each other and both end at the bottom point,
// closing the outline.
QPainterPath heartPath(const QPointF& centre, double size) {
    QPainterPath heart;
    const double s = size / 2;
    heart.moveTo(centre.x(), centre.y() + s * 0.9);
    heart.cubicTo(centre.x() - s * 1.3, centre.y() + s * 0.1, centre.x() - s * 0.9,
                  centre.y() - s * 1.0, centre.x(), centre.y() - s * 0.35);
    heart.cubicTo(centre.x() + s * 0.9, centre.y() - s * 1.0, centre.x() + s * 1.3,
                  centre.y() + s * 0.1, centre.x(), centre.y() + s * 0.9);
    return heart;
}

void pillButton(QPainter& p, const QRectF& r, const QString& text, const QColor& top,
                const QColor& bottom) {
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(fill);
    // A corner radius of half the height makes the ends fully round; a 26-high pill gets radius
    // 13.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(cjkFont(13, true));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

// The face shared by the three large buttons: a light card with a round badge.
QImage buttonCard(const QColor& badgeTop, const QColor& badgeBottom) {
    // The card is inset 3 units in a transparent 134 x 145 image, leaving room for the shadow
    // drawn 2 units below it.
    QImage image = canvas(134, 145, true);
    QPainter p(&image);
    prepare(p);
    const QRectF card(3, 3, 128, 139);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 110, 40));
    p.drawRoundedRect(card.translated(0, 2), 14, 14);
    QLinearGradient face(card.topLeft(), card.bottomLeft());
    face.setColorAt(0, QColor(0xff, 0xff, 0xff));
    face.setColorAt(0.55, QColor(0xee, 0xf5, 0xfc));
    face.setColorAt(1, QColor(0xd6, 0xe6, 0xf5));
    p.setBrush(face);
    p.setPen(QPen(QColor(0xa8, 0xc4, 0xe0), 1));
    p.drawRoundedRect(card, 14, 14);

    // The badge centre (67, 62) is also the card's horizontal centre; the three button functions
    // place their icons around this point.
    const QRectF badge(27, 22, 80, 80);
    p.setPen(Qt::NoPen);
    // The halo gradient holds its colour from radius 35 to 50 and fades out there; the badge
    // covers the inner part, so only a ring outside the disc shows, within the 104-wide ellipse
    // drawn next.
    QRadialGradient halo(badge.center(), 50);
    // Only the red, green and blue of badgeBottom are used, with a new alpha, so any alpha the
    // caller passes is ignored here.
    halo.setColorAt(0.7, QColor(badgeBottom.red(), badgeBottom.green(), badgeBottom.blue(), 60));
    halo.setColorAt(1, QColor(badgeBottom.red(), badgeBottom.green(), badgeBottom.blue(), 0));
    p.setBrush(halo);
    p.drawEllipse(badge.adjusted(-12, -12, 12, 12));
    QLinearGradient disc(badge.topLeft(), badge.bottomLeft());
    disc.setColorAt(0, badgeTop);
    disc.setColorAt(1, badgeBottom);
    p.setBrush(disc);
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(badge);
    QLinearGradient shine(badge.topLeft(), QPointF(badge.left(), badge.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    // The shine ellipse is inset 8 at the sides and 4 at the top and cut to the badge's upper
    // half: (35, 26) to (99, 62).
    p.drawEllipse(badge.adjusted(8, 4, -8, -badge.height() / 2));

    // A thin line of light along the card's foot.
    p.setPen(QPen(QColor(255, 255, 255, 180), 1));
    p.drawLine(QPointF(18, 126), QPointF(116, 126));
    p.setPen(QPen(QColor(0xb8, 0xcf, 0xe6), 1));
    // The dark line one unit above the light one gives an engraved groove rather than a flat line.
    p.drawLine(QPointF(18, 125), QPointF(116, 125));
    return image;
}

QImage menuCanvas() {
    // Every menu icon is a transparent 16 x 16 canvas.
    return canvas(16, 16, true);
}

} // namespace

// Applies only to canvases created afterwards; the value is stored as given.
void setDrawingScale(int scale) {
    drawingScale = scale;
}

// A 468 x 60 banner: a diagonal blue-to-teal sky, glows, stripes, a green shield with a tick, two
// lines of text and an orange pill button.
QImage drawAdBanner() {
    QImage image = canvas(468, 60);
    QPainter p(&image);
    prepare(p);
    QLinearGradient sky(0, 0, 468, 60);
    sky.setColorAt(0, QColor(0x0d, 0x47, 0xa1));
    sky.setColorAt(0.6, QColor(0x15, 0x7a, 0xc9));
    sky.setColorAt(1, QColor(0x12, 0xa5, 0x9b));
    p.fillRect(area(image), sky);
    softCircles(p, {QRectF(300, -40, 120, 120), QRectF(400, 10, 90, 90), QRectF(-30, 20, 80, 80)},
                50);
    // Light stripes rising to the right.
    p.setPen(QPen(QColor(255, 255, 255, 28), 10));
    // Runs for x = 200, 234, ..., 506, ten stripes; each starts below the bottom edge and ends
    // above the top, so clipping leaves unbroken bands across the banner.
    for (int x = 200; x < 520; x += 34)
        p.drawLine(x, 70, x + 60, -10);

    drawShield(p, QRectF(12, 7, 40, 46), QColor(0x66, 0xdd, 0x88), QColor(0x1b, 0x8e, 0x4a));
    // The tick's rect is centred at x 32, the same as the shield at 12 plus half of 40.
    drawCheck(p, QRectF(20, 16, 24, 24), Qt::white, 3.5);

    drawTextWithShadow(p, QPointF(62, 30), QStringLiteral("Orvalin 绿色上网卫士"),
                       cjkFont(21, true), Qt::white, QColor(0, 0, 0, 90));
    drawTextWithShadow(p, QPointF(63, 50), QStringLiteral("过滤不良信息 · 守护孩子健康成长"),
                       cjkFont(12), QColor(0xdd, 0xf3, 0xff), QColor(0, 0, 0, 60));
    pillButton(p, QRectF(366, 17, 88, 26), QStringLiteral("免费升级 ›"), QColor(0xff, 0xb3, 0x47),
               QColor(0xf0, 0x7b, 0x12));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    // The half-unit offset puts the 1-unit border on pixel centres, so antialiasing keeps it one
    // pixel sharp at scale 1 instead of smearing it over two.
    p.drawRect(QRectF(0.5, 0.5, 467, 59));
    return image;
}

QImage drawLoveBanner() {
    QImage image = canvas(468, 60);
    QPainter p(&image);
    prepare(p);
    // The gradient runs left to right only, unlike the diagonal sky of the other banner.
    QLinearGradient warm(0, 0, 468, 0);
    warm.setColorAt(0, QColor(0xff, 0x8a, 0x80));
    warm.setColorAt(0.5, QColor(0xff, 0xab, 0x76));
    warm.setColorAt(1, QColor(0xff, 0xd1, 0x80));
    p.fillRect(area(image), warm);
    softCircles(p, {QRectF(-20, -30, 110, 110), QRectF(380, -20, 100, 100)}, 70);
    // No pen is set before the small hearts, so they are filled with no outline; the big heart
    // sets its own white pen later.
    p.setPen(Qt::NoPen);
    const struct {
        double x, y, size;
        int alpha;
    } hearts[] = {{380, 18, 14, 120}, {410, 38, 20, 150}, {440, 16, 11, 110},
                  {356, 44, 9, 100},  {300, 12, 8, 80},   {452, 46, 8, 90}};
    for (const auto& h : hearts) {
        p.setBrush(QColor(255, 255, 255, h.alpha));
        p.drawPath(heartPath(QPointF(h.x, h.y), h.size));
    }
    // The red gradient spans y 10 to 50, about the height of the size-40 heart centred at y 31.
    QLinearGradient red(0, 10, 0, 50);
    red.setColorAt(0, QColor(0xff, 0x52, 0x6b));
    red.setColorAt(1, QColor(0xd3, 0x1f, 0x47));
    p.setBrush(red);
    p.setPen(QPen(Qt::white, 2.5));
    p.drawPath(heartPath(QPointF(32, 31), 40));

    drawTextWithShadow(p, QPointF(64, 30), QStringLiteral("关爱孩子  从绿色上网开始"),
                       cjkFont(20, true), Qt::white, QColor(0x9e, 0x2a, 0x2a, 110));
    drawTextWithShadow(p, QPointF(65, 50), QStringLiteral("Orvalin 与您一起守护纯净的网络空间"),
                       cjkFont(12), QColor(0xff, 0xf6, 0xea), QColor(0x9e, 0x2a, 0x2a, 80));
    return image;
}

namespace {

// safe chooses the background colours, the shield colours, the mark (tick or exclamation) and both
// lines of text; all shapes and positions are shared. The 50 x 60 shield here is the shape
// drawAppIcon scales.
QImage statePicture(bool safe) {
    QImage image = canvas(347, 80);
    QPainter p(&image);
    prepare(p);
    QLinearGradient back(0, 0, 347, 80);
    if (safe) {
        back.setColorAt(0, QColor(0x1b, 0x9e, 0x5a));
        back.setColorAt(1, QColor(0x0f, 0x76, 0x8a));
    } else {
        back.setColorAt(0, QColor(0xe5, 0x39, 0x35));
        back.setColorAt(1, QColor(0xf5, 0x7c, 0x00));
    }
    p.fillRect(area(image), back);
    softCircles(p, {QRectF(240, -60, 160, 160), QRectF(-40, 36, 100, 100)}, 45);
    p.setPen(QPen(QColor(255, 255, 255, 22), 14));
    // x takes 170, 210, ..., 370, six stripes, each running past the top and bottom edges.
    for (int x = 170; x < 400; x += 40)
        p.drawLine(x, 90, x + 70, -10);

    const QRectF shield(24, 9, 50, 60);
    if (safe) {
        drawShield(p, shield, QColor(0xa5, 0xf0, 0xb8), QColor(0x2e, 0xb8, 0x62));
        // The tick sits 8 units in from the shield's left and 11 down, centred on the shield's x
        // 49; drawAppIcon reuses these proportions.
        drawCheck(p, QRectF(32, 20, 34, 34), Qt::white, 5.5);
    } else {
        drawShield(p, shield, QColor(0xff, 0xd5, 0x80), QColor(0xf0, 0x62, 0x2c));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        // The exclamation bar and dot both sit at x 49, the shield's centre line.
        p.drawLine(QPointF(49, 23), QPointF(49, 43));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(49, 54), 3.6, 3.6);
    }
    const QColor shadow(0, 0, 0, 70);
    drawTextWithShadow(p, QPointF(92, 36),
                       safe ? QStringLiteral("监控运行中") : QStringLiteral("监控已关闭"),
                       cjkFont(23, true), Qt::white, shadow);
    drawTextWithShadow(p, QPointF(93, 59),
                       safe ? QStringLiteral("Orvalin 正在为您过滤不良信息")
                            : QStringLiteral("您的计算机目前未受 Orvalin 保护"),
                       cjkFont(13), QColor(255, 255, 255, 235), shadow);
    return image;
}

} // namespace

QImage drawStateSafe() {
    return statePicture(true);
}
QImage drawStateDanger() {
    return statePicture(false);
}

// The shield and tick are both centred at x 67, on the badge buttonCard drew.
QImage drawButtonProtect() {
    QImage image = buttonCard(QColor(0x4f, 0xc3, 0xf7), QColor(0x15, 0x65, 0xc0));
    QPainter p(&image);
    prepare(p);
    drawShield(p, QRectF(47, 38, 40, 48), QColor(0xb9, 0xf6, 0xca), QColor(0x2e, 0xa0, 0x5a));
    drawCheck(p, QRectF(55, 48, 24, 24), Qt::white, 4);
    return image;
}

QImage drawButtonKeywords() {
    QImage image = buttonCard(QColor(0xff, 0xcc, 0x80), QColor(0xef, 0x6c, 0x00));
    QPainter p(&image);
    prepare(p);
    // An open book with lines of words.
    const QColor paper(0xff, 0xfd, 0xf7);
    p.setPen(QPen(QColor(0x8d, 0x4a, 0x00), 1.5));
    p.setBrush(paper);
    // Two closed page outlines meet at the spine x 67, the badge centre; closing them lets the
    // paper brush fill each page under the brown outline.
    QPainterPath left, right;
    left.moveTo(67, 50);
    left.cubicTo(58, 45, 48, 45, 42, 48);
    left.lineTo(42, 80);
    left.cubicTo(48, 77, 58, 77, 67, 82);
    left.closeSubpath();
    right.moveTo(67, 50);
    right.cubicTo(76, 45, 86, 45, 92, 48);
    right.lineTo(92, 80);
    right.cubicTo(86, 77, 76, 77, 67, 82);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(0xef, 0x8a, 0x1c), 2, Qt::SolidLine, Qt::RoundCap));
    // Lines of words at y 55, 61, 67 and 73; each leans one unit toward the spine's side, and the
    // last right-hand line stops 6 units short like the end of a paragraph.
    for (int i = 0; i < 4; ++i) {
        const double y = 55 + i * 6;
        p.drawLine(QPointF(47, y), QPointF(62, y + 1));
        p.drawLine(QPointF(72, y + 1), QPointF(87 - (i == 3 ? 6 : 0), y));
    }
    return image;
}

QImage drawButtonUpdate() {
    QImage image = buttonCard(QColor(0x9c, 0xe6, 0x8a), QColor(0x2e, 0x7d, 0x32));
    QPainter p(&image);
    prepare(p);
    // A circular arrow around an upward arrow.
    const QRectF ring(45, 40, 44, 44);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // QPainter angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc
    // starts at 120 degrees and spans 280, ending at 400, that is 40 degrees.
    p.drawArc(ring, 120 * 16, 280 * 16);
    const double angle = 40.0 * M_PI / 180.0;
    // The tip lands at the arc's end, 40 degrees; y is subtracted because screen y grows downward:
    // (67 + 16.85, 62 - 14.14), about (83.9, 47.9).
    const QPointF tip(ring.center().x() + 22 * std::cos(angle),
                      ring.center().y() - 22 * std::sin(angle));
    QPolygonF head;
    // Three points around the tip form the arrowhead capping the open end of the ring.
    head << tip + QPointF(-7, -5) << tip + QPointF(6, -8) << tip + QPointF(4, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(head);
    QPolygonF arrow;
    // The upward arrow has its point at (67, 48), its head across y 61 and a shaft 8 wide from x
    // 63 to 71 down to y 74.
    arrow << QPointF(67, 48) << QPointF(78, 61) << QPointF(71, 61) << QPointF(71, 74)
          << QPointF(63, 74) << QPointF(63, 61) << QPointF(56, 61);
    p.drawPolygon(arrow);
    return image;
}

QImage drawMenuNotice() {
    QImage image = menuCanvas();
    QPainter p(&image);
    prepare(p);
    // A small megaphone.
    QPolygonF horn;
    horn << QPointF(2, 6) << QPointF(6, 6) << QPointF(13, 2) << QPointF(13, 14) << QPointF(6, 10)
         << QPointF(2, 10);
    QLinearGradient fill(0, 2, 0, 14);
    fill.setColorAt(0, QColor(0xff, 0xb7, 0x4d));
    fill.setColorAt(1, QColor(0xe6, 0x6a, 0x00));
    p.setPen(QPen(QColor(0x9a, 0x44, 0x00), 1));
    p.setBrush(fill);
    p.drawPolygon(horn);
    p.setPen(QPen(QColor(0x9a, 0x44, 0x00), 1.2));
    // A short stroke below the horn's narrow end serves as its handle.
    p.drawLine(QPointF(5, 10.5), QPointF(6.5, 14.5));
    return image;
}

QImage drawMenuUpdate() {
    QImage image = menuCanvas();
    QPainter p(&image);
    prepare(p);
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0, QColor(0x81, 0xc7, 0x84));
    fill.setColorAt(1, QColor(0x2e, 0x7d, 0x32));
    p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 1));
    p.setBrush(fill);
    // The half-unit origin puts the 1-unit outline on pixel centres, so the circle spans 1.5 to
    // 14.5 inside the 16-unit square.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QPolygonF arrow;
    arrow << QPointF(8, 3.5) << QPointF(12, 8) << QPointF(9.5, 8) << QPointF(9.5, 12)
          << QPointF(6.5, 12) << QPointF(6.5, 8) << QPointF(4, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
    return image;
}

QImage drawMenuComplaint() {
    QImage image = menuCanvas();
    QPainter p(&image);
    prepare(p);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1.5, 2.5, 13, 9), 3, 3);
    QPolygonF tail;
    tail << QPointF(4, 11) << QPointF(4, 14.5) << QPointF(8, 11);
    bubble.addPolygon(tail);
    // simplified merges the overlapping bubble and tail into one outline, so the stroke does not
    // draw the seam where the tail joins.
    bubble = bubble.simplified();
    QLinearGradient fill(0, 2, 0, 14);
    fill.setColorAt(0, QColor(0x64, 0xb5, 0xf6));
    fill.setColorAt(1, QColor(0x15, 0x65, 0xc0));
    p.setPen(QPen(QColor(0x0d, 0x47, 0xa1), 1));
    p.setBrush(fill);
    p.drawPath(bubble);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(5 + i * 3, 7), 1, 1);
    return image;
}

QImage drawMenuPassword() {
    QImage image = menuCanvas();
    QPainter p(&image);
    prepare(p);
    // A golden key.
    QLinearGradient gold(0, 0, 16, 16);
    gold.setColorAt(0, QColor(0xff, 0xe0, 0x82));
    gold.setColorAt(1, QColor(0xc7, 0x8a, 0x00));
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1));
    p.setBrush(gold);
    // The key's ring spans 1.5 to 8.5 in both directions.
    p.drawEllipse(QRectF(1.5, 1.5, 7, 7));
    QPainterPath shaft;
    shaft.moveTo(7, 7);
    shaft.lineTo(14, 14);
    // The shaft is stroked twice, thick dark then thinner gold on top, leaving a dark rim on each
    // side of a gold bar.
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shaft);
    p.setPen(QPen(QColor(0xe0, 0xa8, 0x20), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shaft);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.6));
    // Two short strokes across the shaft's end make the key's teeth.
    p.drawLine(QPointF(11, 11), QPointF(13, 9));
    p.drawLine(QPointF(12.8, 12.8), QPointF(14.5, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0x5a, 0x00));
    // A dark dot inside the ring reads as the hole of the key's bow.
    p.drawEllipse(QPointF(4.5, 4.5), 1.2, 1.2);
    return image;
}

QImage drawMenuRepair() {
    QImage image = menuCanvas();
    QPainter p(&image);
    prepare(p);
    // A wrench lying across the square.
    QPainterPath wrench;
    wrench.addEllipse(QPointF(11, 5), 4, 4);
    QPainterPath handle;
    handle.moveTo(9.5, 6.5);
    handle.lineTo(2.5, 13.5);
    QPainterPathStroker stroker;
    // The stroker turns the handle's line into a 3.2-wide filled outline, so it can be united with
    // the head into one path under a single outline.
    stroker.setWidth(3.2);
    stroker.setCapStyle(Qt::RoundCap);
    wrench = wrench.united(stroker.createStroke(handle));
    QPainterPath jaw;
    jaw.addRect(QRectF(10.5, 0, 5, 5));
    // Translating, rotating and translating back turns the square about the head's centre (11, 5);
    // subtracting it cuts the jaw's opening into the head's edge.
    QTransform turn;
    turn.translate(11, 5);
    turn.rotate(45);
    turn.translate(-11, -5);
    wrench = wrench.subtracted(turn.map(jaw));
    QLinearGradient steel(0, 0, 16, 16);
    steel.setColorAt(0, QColor(0xcf, 0xd8, 0xdc));
    steel.setColorAt(1, QColor(0x54, 0x6e, 0x7a));
    p.setPen(QPen(QColor(0x37, 0x47, 0x4f), 0.9));
    p.setBrush(steel);
    p.drawPath(wrench);
    return image;
}

// A 484 x 24 strip with a pale vertical gradient, a dark top line over a white line, and a round
// mark at its left end.
QImage drawStatusStrip() {
    QImage image = canvas(484, 24);
    QPainter p(&image);
    prepare(p);
    QLinearGradient fill(0, 0, 0, 24);
    fill.setColorAt(0, QColor(0xf3, 0xf8, 0xfd));
    fill.setColorAt(1, QColor(0xd8, 0xe6, 0xf3));
    p.fillRect(area(image), fill);
    p.setPen(QColor(0xb3, 0xc9, 0xdf));
    p.drawLine(0, 0, 484, 0);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 1, 484, 1);
    // An information mark where the status text begins.
    QLinearGradient dot(0, 5, 0, 19);
    dot.setColorAt(0, QColor(0x64, 0xb5, 0xf6));
    dot.setColorAt(1, QColor(0x15, 0x65, 0xc0));
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(QRectF(7, 5, 14, 14));
    p.setFont(cjkFont(11, true));
    p.setPen(Qt::white);
    // The letter is centred in the same 14 x 14 rect as the circle, so it stays in the mark at any
    // scale.
    p.drawText(QRectF(7, 5, 14, 14), Qt::AlignCenter, QStringLiteral("i"));
    return image;
}

// The shield height is size less two margins and its width keeps the 50:60 proportion of the
// status picture. Example size 32: margin 2, height 28, width about 23.3, shield left at about
// 4.3.
QImage drawAppIcon(int size) {
    QImage image = canvas(size, size, true);
    QPainter p(&image);
    prepare(p);
    // The safe shield of the status picture, filling the square with a small margin.
    const double margin = std::max(1.0, size / 16.0);
    const double height = size - 2 * margin;
    const double width = height * 50.0 / 60.0;
    const QRectF shield((size - width) / 2, margin, width, height);
    drawShield(p, shield, QColor(0xa5, 0xf0, 0xb8), QColor(0x2e, 0xb8, 0x62));
    // The tick keeps the status picture's proportions (34 of the shield's 50 units wide, 11 of its
    // 60 units down) with a pen of at least 1.5; at size 32 it is about 15.9 wide at y about 7.1
    // with pen about 2.6, at size 16 the pen is held at 1.5.
    const double mark = width * 34.0 / 50.0;
    drawCheck(
        p, QRectF(shield.center().x() - mark / 2, shield.top() + height * 11.0 / 60.0, mark, mark),
        Qt::white, std::max(1.5, width * 5.5 / 50.0));
    return image;
}

QImage drawNotification() {
    // A green frame with a title strip across the top, around a white field; the window
    // writes its two texts onto the strip and the field.
    QImage image = canvas(120, 112);
    QPainter p(&image);
    prepare(p);
    QLinearGradient frame(0, 0, 0, 112);
    frame.setColorAt(0, QColor(0x3c, 0xb3, 0x5c));
    frame.setColorAt(1, QColor(0x1e, 0x7a, 0x3a));
    p.fillRect(area(image), frame);
    // Dark enough under the white title for 4.5:1 from its top to its bottom.
    QLinearGradient strip(0, 0, 0, 32);
    strip.setColorAt(0, QColor(0x2a, 0x7d, 0x43));
    strip.setColorAt(1, QColor(0x1e, 0x6b, 0x36));
    // The strip fills 3 to 117 across and 3 to 33 down, leaving a 3-unit frame edge; the line at y
    // 4 lights its top.
    p.fillRect(QRect(3, 3, 114, 30), strip);
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(4, 4, 115, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    // The faint disc and the tick drawn next share the centre (104, 18), the tick's rect being 16
    // square around it.
    p.drawEllipse(QPointF(104, 18), 9, 9);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    drawCheck(p, QRectF(96, 10, 16, 16), Qt::white, 2.2);
    // The white field starts at y 36, below the strip, and keeps a 4-unit frame on the sides and
    // bottom.
    p.fillRect(QRect(4, 36, 112, 72), Qt::white);
    p.setPen(QColor(0x1e, 0x7a, 0x3a, 70));
    p.drawRect(QRect(4, 36, 111, 71));
    return image;
}

QImage drawAbout() {
    // Room for white text on the right half: the version at (224, 80), the credits below it
    // and the web site link along the bottom.
    QImage image = canvas(400, 230);
    QPainter p(&image);
    prepare(p);
    QLinearGradient back(0, 0, 400, 230);
    back.setColorAt(0, QColor(0x1a, 0x5f, 0xa8));
    back.setColorAt(0.6, QColor(0x12, 0x7a, 0x8c));
    back.setColorAt(1, QColor(0x1b, 0x9e, 0x5a));
    p.fillRect(area(image), back);
    softCircles(p, {QRectF(250, -90, 220, 220), QRectF(-60, 120, 180, 180)}, 40);
    p.setPen(QPen(QColor(255, 255, 255, 18), 16));
    // x takes 180, 226, ..., 502, eight stripes, each running from below the bottom edge to above
    // the top.
    for (int x = 180; x < 520; x += 46)
        p.drawLine(x, 250, x + 90, -20);

    drawShield(p, QRectF(40, 46, 92, 112), QColor(0xa5, 0xf0, 0xb8), QColor(0x2e, 0xb8, 0x62));
    // The tick's rect is centred at x 86, the same as the shield at 40 plus half of 92.
    drawCheck(p, QRectF(56, 68, 60, 60), Qt::white, 8);
    const QColor shadow(0, 0, 0, 80);
    drawTextWithShadow(p, QPointF(160, 48), QStringLiteral("Orvalin"), cjkFont(34, true), Qt::white,
                       shadow);
    drawTextWithShadow(p, QPointF(162, 68), QStringLiteral("家庭绿色上网"), cjkFont(13),
                       QColor(255, 255, 255, 220), shadow);
    // This label ends before x 224, where the existing comment places the version text.
    drawTextWithShadow(p, QPointF(190, 91), QStringLiteral("版本"), cjkFont(11),
                       QColor(255, 255, 255, 200), shadow);
    p.setPen(QColor(255, 255, 255, 70));
    // A faint divider from x 160 to 384 on y 146 separates the title block from what the window
    // writes below.
    p.drawLine(QPointF(160, 146), QPointF(384, 146));
    return image;
}
