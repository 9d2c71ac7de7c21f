/*
 * Pixel primitives for the control's 32-bit surface, writing QRgb values straight into the image
 * rows. Most shapes go through fillSpan, which clips a half-open rectangle and fills it row by row
 * with fillPixels. When a span covers the whole surface, fillSpan hands the work to QImage::fill.
 * Lines, gradients, three-dimensional edges and the focus rectangle are built from these spans or
 * from single clipped pixels. roundRectRegion and makeSurface give the shape and the starting
 * surface of a control.
 */
#include "button/ButtonDraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mx {

// Eight pixels per step, then a step of four, then single pixels; n = 11 gives one step of eight
// and three single pixels.
void fillPixels(QRgb* out, qsizetype n, QRgb value) {
    const Pixels4 four = {value, value, value, value};
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::memcpy(out + i, &four, sizeof four);
        std::memcpy(out + i + 4, &four, sizeof four);
    }
    for (; i + 4 <= n; i += 4)
        std::memcpy(out + i, &four, sizeof four);
    for (; i < n; ++i)
        out[i] = value;
}

// Writes off the surface are dropped silently.
void setPixel(QImage& surface, int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= surface.width() || y >= surface.height())
        return;
    reinterpret_cast<QRgb*>(surface.scanLine(y))[x] = toRgb(c);
}

Color pixelAt(const QImage& surface, int x, int y) {
    // Reading off the surface yields kInvalidColor rather than a pixel.
    if (x < 0 || y < 0 || x >= surface.width() || y >= surface.height())
        return kInvalidColor;
    return fromRgb(reinterpret_cast<const QRgb*>(surface.constScanLine(y))[x]);
}

namespace {

// bits() once: it detaches the surface, which scanLine() would check on every row.
QRgb* pixels(QImage& surface, qsizetype& stride) {
    stride = surface.bytesPerLine() / qsizetype(sizeof(QRgb));
    return reinterpret_cast<QRgb*>(surface.bits());
}

// The rectangle is clamped to the surface first; an empty result draws nothing.
void fillSpan(QImage& surface, int left, int top, int right, int bottom, QRgb value) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface.width());
    bottom = std::min(bottom, surface.height());
    if (right <= left || bottom <= top)
        return;
    if (left == 0 && top == 0 && right == surface.width() && bottom == surface.height()) {
        surface.fill(value); // the whole surface: Qt's fill is wider still
        return;
    }
    qsizetype stride = 0;
    QRgb* row = pixels(surface, stride) + top * stride;
    for (int y = top; y < bottom; ++y, row += stride)
        fillPixels(row + left, right - left, value);
}

} // namespace

void drawLine(QImage& surface, int x1, int y1, int x2, int y2, Color c) {
    const QRgb value = toRgb(c);
    // A horizontal or vertical line becomes one span that excludes (x2, y2). When drawn backwards,
    // the span is shifted by one so that the start is drawn and the end is not.
    if (y1 == y2) {
        if (x2 >= x1)
            fillSpan(surface, x1, y1, x2, y1 + 1, value);
        else
            fillSpan(surface, x2 + 1, y1, x1 + 1, y1 + 1, value);
        return;
    }
    if (x1 == x2) {
        if (y2 >= y1)
            fillSpan(surface, x1, y1, x1 + 1, y2, value);
        else
            fillSpan(surface, x1, y2 + 1, x1 + 1, y1 + 1, value);
        return;
    }
    // Any other slope: Bresenham steps, stopping one short of the end point.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // err tracks the distance from the ideal line; each step moves x, y or both, and the loop ends
    // on reaching the end point without drawing it.
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        setPixel(surface, x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The corner pixels are written twice, in the same colour.
void frameBox(QImage& surface, int x, int y, int w, int h, Color c) {
    if (w <= 0 || h <= 0)
        return;
    const QRgb value = toRgb(c);
    fillSpan(surface, x, y, x + w, y + 1, value);
    fillSpan(surface, x, y + h - 1, x + w, y + h, value);
    fillSpan(surface, x, y, x + 1, y + h, value);
    fillSpan(surface, x + w - 1, y, x + w, y + h, value);
}

void fillBox(QImage& surface, Color c, const Rect& box) {
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    fillSpan(surface, box.left, box.top, box.right, box.bottom, toRgb(c));
}

void drawCorners(QImage& surface, Color c) {
    const int w = surface.width(), h = surface.height();
    setPixel(surface, 1, 1, c);
    setPixel(surface, 1, h - 2, c);
    setPixel(surface, w - 2, 1, c);
    setPixel(surface, w - 2, h - 2, c);
}

// A colour table is built before clipping, one entry per step along the direction: w for
// horizontal, h for vertical, w + h - 1 for the diagonals. Each row then copies from it.
void drawGradient(QImage& surface, int x, int y, int w, int h, Color c1, Color c2, int direction) {
    if (w <= 0 || h <= 0)
        return;
    int n = 0;
    switch (direction) {
    case GradientHorizontal:
        n = w - 1;
        break;
    case GradientVertical:
        n = h - 1;
        break;
    default:
        n = w + h - 2;
        break;
    }
    std::vector<QRgb> table(size_t(n) + 1);
    // A single-step table, for example a one-pixel-wide horizontal gradient, takes the halved sum
    // of both colours: red 255 and 0 give 127.
    if (n == 0) {
        table[0] = toRgb(makeColor(redOf(c1) / 2 + redOf(c2) / 2, greenOf(c1) / 2 + greenOf(c2) / 2,
                                   blueOf(c1) / 2 + blueOf(c2) / 2));
    } else {
        for (int i = 0; i <= n; ++i) {
            // Integer steps truncate. From red 0 to 255 with n = 4, step 1 gives 63.
            auto channel = [&](int a, int b) { return a + ((b - a) * i) / n; };
            table[size_t(i)] =
                toRgb(makeColor(channel(redOf(c1), redOf(c2)), channel(greenOf(c1), greenOf(c2)),
                                channel(blueOf(c1), blueOf(c2))));
        }
    }
    const int left = std::max(x, 0), right = std::min(x + w, surface.width());
    const int top = std::max(y, 0), bottom = std::min(y + h, surface.height());
    if (right <= left || bottom <= top)
        return;
    qsizetype stride = 0;
    QRgb* const first = pixels(surface, stride);
    for (int py = top; py < bottom; ++py) {
        QRgb* row = first + py * stride;
        // r counts rows from the gradient's own top, so clipping above the surface does not
        // restart the colours.
        const int r = py - y;
        switch (direction) {
        case GradientHorizontal:
            std::copy(table.begin() + (left - x), table.begin() + (right - x), row + left);
            break;
        case GradientVertical:
            std::fill(row + left, row + right, table[size_t(r)]);
            break;
        // Down-diagonal index is column plus row. The other diagonal counts rows from the bottom,
        // so every index stays within 0..n.
        case GradientDiagonalDown:
            for (int px = left; px < right; ++px)
                row[px] = table[size_t(px - x + r)];
            break;
        default:
            for (int px = left; px < right; ++px)
                row[px] = table[size_t(px - x + (h - 1 - r))];
            break;
        }
    }
}

namespace {

// One ring of an edge: the top and left sides in one colour, then the bottom and right sides
// over their full length in the other, so the top-right and bottom-left corner pixels take
// the second colour.
void edgeRing(QImage& surface, const Rect& b, Color topLeft, Color bottomRight) {
    if (b.right <= b.left || b.bottom <= b.top)
        return;
    const QRgb tl = toRgb(topLeft), br = toRgb(bottomRight);
    fillSpan(surface, b.left, b.top, b.right, b.top + 1, tl);
    fillSpan(surface, b.left, b.top, b.left + 1, b.bottom, tl);
    fillSpan(surface, b.left, b.bottom - 1, b.right, b.bottom, br);
    fillSpan(surface, b.right - 1, b.top, b.right, b.bottom, br);
}

} // namespace

// The outer ring is drawn first and the inner ring one pixel inside it. When both raised and
// sunken bits are set for one ring, raised wins.
void drawEdge(QImage& surface, const Rect& box, int kind) {
    Rect ring = box;
    if (kind & (BdrRaisedOuter | BdrSunkenOuter)) {
        if (kind & BdrRaisedOuter)
            edgeRing(surface, ring, systemColor(syscolor::Light),
                     systemColor(syscolor::DarkShadow));
        else
            edgeRing(surface, ring, systemColor(syscolor::ButtonShadow),
                     systemColor(syscolor::ButtonHighlight));
        ring = {ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1};
    }
    if (kind & BdrRaisedInner)
        edgeRing(surface, ring, systemColor(syscolor::ButtonHighlight),
                 systemColor(syscolor::ButtonShadow));
    else if (kind & BdrSunkenInner)
        edgeRing(surface, ring, systemColor(syscolor::DarkShadow), systemColor(syscolor::Light));
}

void drawFocusRect(QImage& surface, const Rect& box) {
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    // Only pixels with even x + y are inverted, which gives the dotted look. Alpha is kept, while
    // the RGB bits are inverted.
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) != 0 || x < 0 || y < 0 || x >= surface.width() || y >= surface.height())
            return;
        QRgb& p = reinterpret_cast<QRgb*>(surface.scanLine(y))[x];
        p = (p & 0xFF000000u) | (~p & 0x00FFFFFFu);
    };
    // Each pixel of the frame once, so a corner is never inverted back.
    for (int x = box.left; x < box.right; ++x) {
        invert(x, box.top);
        if (box.bottom - 1 > box.top)
            invert(x, box.bottom - 1);
    }
    // Side rows skip the top and bottom rows, which the loop above already did.
    for (int y = box.top + 1; y < box.bottom - 1; ++y) {
        invert(box.left, y);
        if (box.right - 1 > box.left)
            invert(box.right - 1, y);
    }
}

QRegion roundRectRegion(int w, int h, int ellipse) {
    if (w <= 0 || h <= 0)
        return {};
    QRegion region(0, 0, w, h);
    // With ellipse = 4, cut is 2: two pixels are removed from the first row and one from the
    // second at each corner.
    const int cut = ellipse - 2; // pixels (dx, dy) from a corner with dx + dy < cut go
    for (int dy = 0; dy < cut; ++dy) {
        const int span = cut - dy;
        for (int top : {dy, h - 1 - dy}) {
            region -= QRegion(0, top, span, 1);
            region -= QRegion(w - span, top, span, 1);
        }
    }
    return region;
}

// Negative sizes give an empty surface. A new surface starts filled with the system button face
// colour.
QImage makeSurface(int w, int h) {
    QImage surface(std::max(w, 0), std::max(h, 0), kSurfaceFormat);
    surface.setDotsPerMeterX(kSurfaceDotsPerMeter);
    surface.setDotsPerMeterY(kSurfaceDotsPerMeter);
    surface.fill(toRgb(systemColor(syscolor::ButtonFace)));
    return surface;
}

} // namespace mx
