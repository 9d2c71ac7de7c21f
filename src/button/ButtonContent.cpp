/*
 * Lays out and paints a button's content (caption, picture and drop-down mark) onto a surface
 * whose face is already drawn. drawContent runs the steps in a fixed order, because each uses what
 * the one before stored in the model: surface size, current picture and its size, then
 * captionRect, pictureRect and dropDownRect. The rectangles then move for a pressed look before
 * anything is drawn. A picture is blended pixel by pixel through blendBlock, with opacity,
 * greyscale and tone table from blendSettings. Caption text goes through drawCaption, and the
 * drop-down mark goes through drawSymbolGlyph.
 */
#include "button/ButtonContent.h"

#include "button/ButtonDraw.h"
#include "button/ButtonText.h"
#include "button/MarlettGlyphs.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace mx {

namespace {

using Align = PictureAlign;

// A drop-down is present when either a symbol number is set or a separator is asked for; either
// one reserves room at the right.
bool withDropDown(const ButtonModel& m) {
    return m.dropDownSymbol() != 0 || m.dropDownSeparator();
}

bool isVerticalAlign(PictureAlign a) {
    return a == Align::TopEdge || a == Align::AboveCaption || a == Align::BottomEdge ||
           a == Align::BelowCaption;
}

// A command button never counts as checked, whatever its value.
bool isChecked(const ButtonModel& m) {
    return m.mode() != Mode::Command && m.value();
}

// Down or checked falls back from the down picture to hot, then to normal; hot falls back to
// normal. The result may be null when no picture is set.
QImage choosePicture(const ButtonModel& m) {
    auto firstSet = [](std::initializer_list<QImage> pictures) {
        for (const QImage& p : pictures)
            if (!p.isNull())
                return p;
        return QImage();
    };
    if (m.state == ButtonState::Down || isChecked(m))
        return firstSet({m.pictureDown(), m.pictureHot(), m.pictureNormal()});
    if (m.state == ButtonState::Hot)
        return firstSet({m.pictureHot(), m.pictureNormal()});
    return m.pictureNormal();
}

// Only space characters are trimmed, so a caption of tabs still counts as text.
QString trimBlanks(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// Styles whose content moves one pixel down and right while pressed.
bool pressShiftsContent(ButtonStyle s) {
    switch (s) {
    case ButtonStyle::Standard:
    case ButtonStyle::Flat:
    case ButtonStyle::WarmGlow:
    case ButtonStyle::SoftGrey:
    case ButtonStyle::LightBlue:
    case ButtonStyle::TopBand:
    case ButtonStyle::HoverRaised:
    case ButtonStyle::HoverFlat:
        return true;
    default:
        return false;
    }
}

// Styles whose drop-down mark moves one more pixel while pressed.
bool pressShiftsSymbolTwice(ButtonStyle s) {
    switch (s) {
    case ButtonStyle::Standard:
    case ButtonStyle::Flat:
    case ButtonStyle::SoftGrey:
    case ButtonStyle::LightBlue:
    case ButtonStyle::HoverRaised:
    case ButtonStyle::HoverFlat:
        return true;
    default:
        return false;
    }
}

// Caption layout: a box the size of the measured text, placed by caption alignment, then pushed
// away from the picture and the drop-down area. It reads pictureWidth and pictureHeight, so
// drawContent sets those first.
Rect layoutCaption(const ButtonModel& m, const QImage& surface) {
    Q_UNUSED(surface);
    const int W = m.width, H = m.height, pw = m.pictureWidth, ph = m.pictureHeight;
    const bool dd = withDropDown(m);
    const PictureAlign pa = m.pictureAlign();
    // Width kept free of text: 8 pixels without a drop-down, 24 with one and a picture on the
    // right, otherwise 16. With W = 100 and no drop-down, the text may be 92 wide.
    const int k = !dd ? 8 : (pa == Align::RightEdge || pa == Align::RightOfCaption) ? 24 : 16;
    const QSize text = measureCaption(m.caption(), captionFont(m.font()), W - k);
    const int r = text.width(), b = text.height();
    Rect c{0, 0, r, b};
    switch (m.captionAlign()) {
    case CaptionAlign::Left:
        c = c.moved(2, (H - b) / 2);
        break;
    case CaptionAlign::Center: {
        // Centred with the picture's width added, so a side picture takes its half of the space.
        // With W = 100, r = 40 and pw = 16 this gives 38; a vertical picture takes pw / 2 back,
        // giving 30, which is (W - r) / 2.
        int dx = (W - r + pw) / 2;
        if (dd)
            dx -= 8;
        if (isVerticalAlign(pa))
            dx -= pw / 2;
        c = c.moved(dx, (H - b) / 2);
        break;
    }
    case CaptionAlign::Right:
        c = c.moved(W - r - 4, (H - b) / 2);
        break;
    default:
        break;
    }
    // The picture pushes only when a normal picture exists, even if a hot or down one is the
    // current picture.
    if (!m.pictureNormal().isNull()) {
        switch (pa) {
        case Align::LeftEdge:
        case Align::LeftOfCaption:
            // For a picture on the left, left moves to pw + 4 while right grows by pw + 4. A
            // left-aligned caption at 2 with pw = 16 starts at 20.
            if (m.captionAlign() != CaptionAlign::Center && c.left < pw + 4) {
                c.left = pw + 4;
                c.right += pw + 4;
            }
            break;
        case Align::RightEdge:
        case Align::RightOfCaption:
            // For a picture on the right, a caption reaching past W - pw - 4 has its right edge
            // held there, while its left edge moves back by pw + 4.
            if (W - pw - 4 < c.right) {
                c.right = W - pw - 4;
                c.left -= pw + 4;
            }
            if (m.captionAlign() == CaptionAlign::Center)
                c = c.moved(-12, 0);
            break;
        case Align::Background:
            if (m.captionAlign() == CaptionAlign::Center)
                c = c.moved(-16, 0);
            break;
        case Align::TopEdge:
        case Align::AboveCaption:
            // A picture above or below moves the caption by half the picture height, leaving room
            // on the other side.
            c = c.moved(0, ph / 2);
            break;
        case Align::BottomEdge:
        case Align::BelowCaption:
            c = c.moved(0, -(ph / 2));
            break;
        default:
            break;
        }
    }
    // Right-aligned text steps left 16 pixels to clear the drop-down mark.
    if (m.captionAlign() == CaptionAlign::Right && dd)
        c = c.moved(-16, 0);
    // The system theme keeps the caption at least 4 pixels inside every edge.
    if (m.buttonStyle() == ButtonStyle::SystemTheme) {
        c.left = std::max(c.left, 4);
        c.right = std::min(c.right, W - 4);
        c.top = std::max(c.top, 4);
        c.bottom = std::min(c.bottom, H - 4);
    }
    return c;
}

// One destination pixel under an opaque source colour c at weight l (1..254): each channel
// blends dividing by 256.
inline QRgb blendPixel(QRgb c, QRgb under, int l) {
    // Both weights share a divisor of 256, so even a full source colour loses a little. With l =
    // 128, c = 255 and under = 0, the result is 128 * 255 / 256 = 127.
    const int m = 255 - l;
    return qRgb((l * qRed(c) + m * qRed(under)) / 256, (l * qGreen(c) + m * qGreen(under)) / 256,
                (l * qBlue(c) + m * qBlue(under)) / 256);
}

// The red term is rounded on its own before the sum is rounded again. A grey of 100 in all
// channels gives 30 + 59 + 11 = 100.
int greyOf(int r, int g, int b) {
    return roundHalfEven(roundHalfEven(r * 0.3) + g * 0.59 + b * 0.11);
}

// Per-draw blend parameters. opacity runs from 0 (nothing drawn) to 255 (full weight).
struct BlendSettings {
    int opacity = 255;
    bool greyscale = false;
    // Points into the model's own tables, so the settings must not outlive the model.
    const std::array<quint8, 256>* table = nullptr; // brighten or darken, or none
};

// The brighten and darken effects apply only in the hot and down states.
BlendSettings blendSettings(const ButtonModel& m) {
    BlendSettings s;
    PictureEffect effect = PictureEffect::None;
    if (m.state == ButtonState::Hot)
        effect = m.pictureEffectOnOver();
    else if (m.state == ButtonState::Down)
        effect = m.pictureEffectOnDown();
    if (effect == PictureEffect::Brighten)
        s.table = &m.brightenTable;
    else if (effect == PictureEffect::Darken)
        s.table = &m.darkenTable;

    // Hot is tested before enabled, so a hot button takes the hover opacity even when disabled. A
    // disabled button is faded to 52, or greyed at three quarters of its opacity: 200 becomes 150.
    if (m.state == ButtonState::Hot) {
        s.opacity = m.pictureOpacityOnOver();
    } else if (m.enabled()) {
        s.opacity = m.pictureOpacity();
    } else if (m.disabledPictureMode() == DisabledPictureMode::Faded) {
        s.opacity = 52;
    } else {
        s.opacity = roundHalfEven(m.pictureOpacity() * 0.75);
        s.greyscale = true;
    }
    return s;
}

// The rows of a blend: w pixels of each of h rows, destination and source each with its own
// stride in pixels.
struct Rows {
    QRgb* dst;
    qsizetype dstStride;
    const QRgb* src;
    qsizetype srcStride;
    int w, h;
};

// One loop per kind of blend: `weight` gives how much of a source pixel covers the surface
// (0 leaves it, 255 or more replaces it), `tint` the opaque colour the pixel stands for.
template <typename Weight, typename Tint> void blendRows(const Rows& r, Weight weight, Tint tint) {
    // Strides may exceed w, as bytesPerLine can pad rows; each row starts from its own stride.
    for (int y = 0; y < r.h; ++y) {
        QRgb* dst = r.dst + y * r.dstStride;
        const QRgb* src = r.src + y * r.srcStride;
        for (int x = 0; x < r.w; ++x) {
            const QRgb p = src[x];
            const int l = weight(p);
            if (l <= 0)
                continue;
            dst[x] = l >= 255 ? tint(p) : blendPixel(tint(p), dst[x], l);
        }
    }
}

// Picks the weight rule once, outside the pixel loops. With alpha, the weight is alpha scaled by
// opacity (alpha 128 at opacity 255 gives 128). With a mask, pixels of the mask colour weigh 0.
// Otherwise every pixel has the same weight.
template <typename Tint>
void blendRowsWeighted(const Rows& r, int opacity, bool useAlpha, bool masked, QRgb key,
                       Tint tint) {
    if (useAlpha)
        blendRows(
            r, [opacity](QRgb p) { return (qAlpha(p) * opacity) / 255; }, tint);
    else if (masked)
        blendRows(
            r, [opacity, key](QRgb p) { return (p & 0xFFFFFFu) == key ? 0 : opacity; }, tint);
    else
        blendRows(
            r, [opacity](QRgb) { return opacity; }, tint);
}

// n pixels of src but those of the mask colour (key, in the low 24 bits) onto dst, four at a
// time.
void copyUnmasked(QRgb* dst, const QRgb* src, int n, QRgb key) {
    const Pixels4 low = {0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu};
    const Pixels4 keys = {key, key, key, key};
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Pixels4 s, d;
        std::memcpy(&s, src + x, sizeof s);
        std::memcpy(&d, dst + x, sizeof d);
        // A vector comparison yields all ones in a lane that matches and zero elsewhere. The
        // select below keeps the destination in matching lanes and takes the source in the others.
        const Pixels4 masked = Pixels4((s & low) == keys); // all ones where the mask colour
        d = (d & masked) | (s & ~masked);
        std::memcpy(dst + x, &d, sizeof d);
    }
    // Up to three pixels left over are done one by one.
    for (; x < n; ++x)
        if ((src[x] & 0xFFFFFFu) != key)
            dst[x] = src[x];
}

// The picture as it is, at full weight: every pixel but the mask colour is copied. A 32-bit
// RGB image holds 0xFF in every alpha byte, so its pixels are surface pixels as they are.
void copyRows(const Rows& r, bool masked, QRgb key) {
    for (int y = 0; y < r.h; ++y) {
        QRgb* dst = r.dst + y * r.dstStride;
        const QRgb* src = r.src + y * r.srcStride;
        if (masked)
            copyUnmasked(dst, src, r.w, key);
        else
            std::memcpy(dst, src, size_t(r.w) * sizeof(QRgb));
    }
}

// Blends the source pixels onto the surface at (x, y); pixels off the surface are skipped.
// The source is 32-bit RGB, or 32-bit ARGB when useAlpha.
void blendBlock(QImage& surface, const QImage& source, int x, int y, const BlendSettings& s,
                std::optional<Color> silhouette, bool useAlpha, bool useMask, Color mask) {
    // The source is clipped against the surface. When x or y is negative, the source pointer skips
    // the rows and columns that fall off.
    const int left = std::max(0, x), right = std::min(surface.width(), x + source.width());
    const int top = std::max(0, y), bottom = std::min(surface.height(), y + source.height());
    if (right <= left || bottom <= top || s.opacity <= 0)
        return;
    // An untranslatable mask colour (0xFFFFFFFF) matches no pixel.
    const bool masked = !useAlpha && useMask && mask <= 0xFFFFFFu;
    // The key holds just the RGB bits, since source pixels are compared without their alpha byte.
    const QRgb key = masked ? (toRgb(mask) & 0xFFFFFFu) : 0;
    // bits() once: it detaches the surface, which scanLine() would check on every row.
    const qsizetype dstStride = surface.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype srcStride = source.bytesPerLine() / qsizetype(sizeof(QRgb));
    const Rows rows{reinterpret_cast<QRgb*>(surface.bits()) + top * dstStride + left,
                    dstStride,
                    reinterpret_cast<const QRgb*>(source.constBits()) + (top - y) * srcStride +
                        (left - x),
                    srcStride,
                    right - left,
                    bottom - top};
    const int opacity = s.opacity;
    // Precedence runs silhouette, then greyscale, then tone table, then a plain copy, then a plain
    // blend. So a silhouette ignores the greyscale and table settings, and greyscale ignores the
    // table.
    if (silhouette) {
        const QRgb c = toRgb(*silhouette);
        blendRowsWeighted(rows, opacity, useAlpha, masked, key, [c](QRgb) { return c; });
    } else if (s.greyscale) {
        blendRowsWeighted(rows, opacity, useAlpha, masked, key, [](QRgb p) {
            const int g = greyOf(qRed(p), qGreen(p), qBlue(p));
            return qRgb(g, g, g);
        });
    } else if (s.table) {
        const auto& t = *s.table;
        blendRowsWeighted(rows, opacity, useAlpha, masked, key, [&t](QRgb p) {
            return qRgb(t[size_t(qRed(p))], t[size_t(qGreen(p))], t[size_t(qBlue(p))]);
        });
    } else if (!useAlpha && opacity >= 255) {
        copyRows(rows, masked, key);
    } else {
        // Alpha is forced to 0xFF, so a blended pixel is always opaque on the surface.
        blendRowsWeighted(rows, opacity, useAlpha, masked, key,
                          [](QRgb p) { return 0xFF000000u | p; });
    }
}

} // namespace

// Relies on the default floating-point rounding mode, under which 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double value) {
    return int(std::nearbyint(value));
}

// The kind travels as a text entry of the image; isIconPicture compares that entry with "Icon".
QImage markAsIcon(QImage image) {
    image.setText(QString::fromLatin1(kPictureKindKey), QStringLiteral("Icon"));
    return image;
}

bool isIconPicture(const QImage& image) {
    return image.text(QString::fromLatin1(kPictureKindKey)) == QLatin1String("Icon");
}

// Needs captionRect already laid out, since the caption-relative alignments read it. An unknown
// alignment keeps the previous position.
void layoutPicture(ButtonModel& m) {
    if (m.pictureNormal().isNull())
        return;
    const int W = m.width, H = m.height, pw = m.pictureWidth, ph = m.pictureHeight;
    const bool dd = withDropDown(m);
    const Rect& c = m.captionRect;
    int left = m.pictureRect.left, top = m.pictureRect.top;
    // A blank caption, or a background picture, centres the picture in the button instead.
    if (!trimBlanks(m.caption()).isEmpty() && m.pictureAlign() != Align::Background) {
        // Centred left edge moves 8 pixels left with a drop-down. With W = 100 and pw = 16 it is
        // 42, or 34 with a drop-down.
        const int centred = (W - pw) / 2 - (dd ? 8 : 0);
        const int middle = (H - ph) / 2;
        switch (m.pictureAlign()) {
        case Align::LeftEdge:
            left = 3;
            top = middle;
            break;
        case Align::LeftOfCaption:
            left = c.left - pw - 4;
            top = middle;
            break;
        case Align::RightEdge:
            // The std::max keeps the picture at least 2 pixels right of the caption.
            left = std::max(W - pw - 3 - (dd ? 16 : 0), c.right + 2);
            top = middle;
            break;
        case Align::RightOfCaption:
            left = std::max(c.right + 4 - (dd ? 16 : 0), c.right + 2);
            top = middle;
            break;
        case Align::TopEdge:
            left = centred;
            top = 4;
            break;
        case Align::AboveCaption:
            left = centred;
            top = c.top - ph - 2;
            break;
        case Align::BottomEdge:
            left = centred;
            top = H - ph - 4;
            break;
        case Align::BelowCaption:
            left = centred;
            top = c.bottom + 2;
            break;
        default:
            break;
        }
    } else {
        // With W = 100, H = 24, pw = 16 and ph = 16, the picture lands at (42, 4), or at (34, 4)
        // with a drop-down.
        left = (W - pw) / 2 - (dd ? 8 : 0);
        top = (H - ph) / 2;
    }
    m.pictureRect = {left, top, left + pw, top + ph};
}

// Draws currentPicture, which drawContent chooses, at the picture's own size. Only at's top-left
// corner is used.
void drawPicture(ButtonModel& m, QImage& surface, const Rect& at, std::optional<Color> silhouette) {
    const QImage& picture = m.currentPicture;
    if (picture.isNull() || m.pictureWidth == 0 || m.pictureHeight == 0)
        return;
    const BlendSettings settings = blendSettings(m);
    const bool icon = isIconPicture(picture);
    // An icon always uses the fixed icon mask colour, but whether masking applies still follows
    // the model's setting.
    const Color mask = icon ? translateColor(0xC0C0C0) : translateColor(m.maskColor());
    const bool useMask = m.useMaskColor();
    if (icon) {
        // An icon is first drawn over the mask colour, so its transparent parts take it.
        QImage flat(m.pictureWidth, m.pictureHeight, QImage::Format_RGB32);
        flat.fill(toRgb(mask));
        QPainter p(&flat);
        p.drawImage(QRect(0, 0, m.pictureWidth, m.pictureHeight), picture);
        p.end();
        blendBlock(surface, flat, at.left, at.top, settings, silhouette, false, useMask, mask);
    } else if (picture.hasAlphaChannel()) {
        // A picture with alpha blends by its alpha and never uses the mask colour.
        blendBlock(surface, picture.convertToFormat(QImage::Format_ARGB32), at.left, at.top,
                   settings, silhouette, true, false, 0);
    } else {
        blendBlock(surface, picture.convertToFormat(QImage::Format_RGB32), at.left, at.top,
                   settings, silhouette, false, useMask, mask);
    }
}

void drawCaptionText(const ButtonModel& m, QImage& surface, const Rect& box, Color color, int dx,
                     int dy) {
    drawCaption(surface, m.caption(), captionFont(m.font()), box.moved(dx, dy), color,
                m.rightToLeft());
}

// Draws the effect copies first, then the caption in its own colour on top of them: the fore
// colour, or the system grey text colour when disabled.
void drawCaptionEffects(ButtonModel& m, QImage& surface) {
    const Color base = translateColor(m.backColor());
    const Rect& box = m.captionRect;
    // The four diagonal offsets of an outline.
    static constexpr int kOutline[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    switch (m.captionEffects()) {
    case CaptionEffects::Raised:
        // Raised draws a copy shifted by 0.14 from the back colour, one pixel up and left. Sunken
        // draws the same copy one pixel down and right.
        drawCaptionText(m, surface, box, shiftColor(base, 0.14f), -1, -1);
        break;
    case CaptionEffects::Sunken:
        drawCaptionText(m, surface, box, shiftColor(base, 0.14f), 1, 1);
        break;
    case CaptionEffects::Shadow:
        drawCaptionText(m, surface, box, translateColor(0xC0C0C0), 1, 1);
        break;
    case CaptionEffects::OutlineLight:
    case CaptionEffects::OutlineDark: {
        const float f = m.captionEffects() == CaptionEffects::OutlineLight ? 0.1f : -0.1f;
        for (const auto& d : kOutline)
            drawCaptionText(m, surface, box, shiftColor(base, f), d[0], d[1]);
        break;
    }
    default:
        break;
    }
    const Color own = m.enabled() ? translateColor(m.foreColor()) : systemColor(syscolor::GrayText);
    drawCaptionText(m, surface, box, own, 0, 0);
}

// The glyph is the first decimal character of the symbol number, drawn at the mark's top-left
// corner.
void drawDropDownSymbol(const ButtonModel& m, QImage& surface, Color textColor) {
    const QString digits = QString::number(m.dropDownSymbol());
    drawSymbolGlyph(surface, digits.at(0), m.dropDownRect.left, m.dropDownRect.top, textColor);
}

// Every call recomputes the layout from the surface size, so the model's rectangles always match
// the last surface drawn.
void drawContent(ButtonModel& m, QImage& surface) {
    m.width = surface.width();
    m.height = surface.height();
    const int W = m.width, H = m.height;
    m.currentPicture = choosePicture(m);
    m.pictureWidth = m.currentPicture.width();
    m.pictureHeight = m.currentPicture.height();

    m.captionRect = layoutCaption(m, surface);
    layoutPicture(m);

    // The mark is 15 pixels wide at the right edge and about 15 high around the middle. With H =
    // 23, the rounding turns 4.5 into 4 and 19.5 into 20. Without a symbol, dropDownRect keeps its
    // previous value.
    if (m.dropDownSymbol() != 0)
        m.dropDownRect = {W - 15, roundHalfEven(H / 2.0 - 7), W, roundHalfEven(H / 2.0 + 8)};

    // The separator is left out when the caption reaches within 8 pixels of the right edge. Its
    // two lines take a darker and a lighter shift of the face colour sampled at (7, 7).
    if (m.dropDownSeparator() && W - 8 > m.captionRect.right) {
        drawLine(surface, W - 16, 3, W - 16, H - 3, shiftColor(pixelAt(surface, 7, 7), -0.1f));
        drawLine(surface, W - 15, 3, W - 15, H - 3, shiftColor(pixelAt(surface, 7, 7), 0.1f));
    }

    const bool down = m.state == ButtonState::Down;
    // Pressing moves caption, picture and mark together, before any of them is drawn.
    if (down && pressShiftsContent(m.buttonStyle())) {
        m.captionRect = m.captionRect.moved(1, 1);
        m.pictureRect = m.pictureRect.moved(1, 1);
        m.dropDownRect = m.dropDownRect.moved(1, 1);
    }

    // Hovering lifts the picture: a grey silhouette stays in place and the picture is drawn 2
    // pixels up and left of it.
    const bool lifted = m.picturePushOnHover() && m.state == ButtonState::Hot;
    if (lifted) {
        drawPicture(m, surface, m.pictureRect, translateColor(0xC0C0C0));
        drawPicture(m, surface, m.pictureRect.moved(-2, -2), std::nullopt);
    } else {
        drawPicture(m, surface, m.pictureRect, std::nullopt);
    }
    // The shadow is two silhouettes at +2 and +1 pixels, then the picture again on top of them.
    if (m.pictureShadow() && !lifted) {
        const Color base = averageColor(translateColor(0x808080), translateColor(m.backColor()));
        drawPicture(m, surface, m.pictureRect.moved(2, 2), shiftColor(base, 0.05f));
        drawPicture(m, surface, m.pictureRect.moved(1, 1), shiftColor(base, -0.1f));
        drawPicture(m, surface, m.pictureRect, std::nullopt);
    }

    if (m.captionEffects() != CaptionEffects::None)
        drawCaptionEffects(m, surface);

    const Color grey = systemColor(syscolor::GrayText);
    if (m.enabled()) {
        // The hover fore colour applies only to an enabled hot button.
        const Color color = m.state == ButtonState::Hot ? translateColor(m.foreColorHover())
                                                        : translateColor(m.foreColor());
        drawCaptionText(m, surface, m.captionRect, color, 0, 0);
    } else {
        drawCaptionText(m, surface, m.captionRect, grey, 0, 0);
    }

    if (m.dropDownSymbol() != 0) {
        // Some styles move the mark one pixel further, so it ends 2 pixels off when pressed.
        if (down && pressShiftsSymbolTwice(m.buttonStyle()))
            m.dropDownRect = m.dropDownRect.moved(1, 1);
        drawDropDownSymbol(m, surface, m.enabled() ? translateColor(m.foreColor()) : grey);
    }
}

} // namespace mx
