#pragma once

#include "button/ButtonColors.h"
#include "button/ButtonModel.h"

#include <QImage>
#include <QRect>
#include <QRegion>

// Drawing primitives of the mxbutton control on its software surface (a 32-bit QImage).
// Every primitive writes whole pixels and clips to the surface; rectangles are given as
// left, top, right, bottom with the right and bottom edges excluded.
namespace mx {

enum GradientDirection : int {
    GradientHorizontal = 0,
    GradientVertical = 1,
    GradientDiagonalDown = 2,
    GradientDiagonalUp = 3,
};

// Border kinds of the platform's three-dimensional edge.
enum EdgeKind : int {
    BdrRaisedOuter = 1,
    BdrSunkenOuter = 2,
    BdrRaisedInner = 4,
    BdrSunkenInner = 8,
    EdgeRaised = BdrRaisedOuter | BdrRaisedInner,
    EdgeSunken = BdrSunkenOuter | BdrSunkenInner,
};

// Four pixels, for the loops that move whole rows; compilers turn it into one vector register.
using Pixels4 = quint32 __attribute__((vector_size(16)));

// n pixels from out on set to value, four at a time.
void fillPixels(QRgb* out, qsizetype n, QRgb value);

void setPixel(QImage& surface, int x, int y, Color c);
Color pixelAt(const QImage& surface, int x, int y);

// A one-pixel line from (x1, y1) towards (x2, y2); the end point itself is not drawn.
void drawLine(QImage& surface, int x1, int y1, int x2, int y2, Color c);
// A one-pixel frame inside (x, y, x + w, y + h).
void frameBox(QImage& surface, int x, int y, int w, int h, Color c);
void fillBox(QImage& surface, Color c, const Rect& box);
// The four pixels one in from each corner of the whole surface.
void drawCorners(QImage& surface, Color c);
// A linear gradient from c1 to c2 over (x, y, x + w, y + h), filled block-wise.
void drawGradient(QImage& surface, int x, int y, int w, int h, Color c1, Color c2, int direction);
// The three-dimensional edge on all four sides of a rectangle, in system colours.
void drawEdge(QImage& surface, const Rect& box, int kind);
// The dotted focus rectangle: every other pixel of the frame inverted.
void drawFocusRect(QImage& surface, const Rect& box);

// A w x h rectangle whose corners are cut as by a corner ellipse of ellipse x ellipse pixels
// (3 cuts one pixel per corner, 4 cuts three); below 3 the rectangle stays whole.
QRegion roundRectRegion(int w, int h, int ellipse);

// Resolution of every surface (96 dots per inch), so font point sizes come out in the pixels
// the control was designed with.
constexpr int kSurfaceDotsPerMeter = 3780;

// Every surface pixel is opaque, so the premultiplied form holds the same bytes as plain ARGB;
// it is the form windows paint without converting, so a surface is shown as it is.
constexpr QImage::Format kSurfaceFormat = QImage::Format_ARGB32_Premultiplied;

// A new surface for a control of w x h pixels, at 96 dots per inch so point sizes of fonts
// come out in the pixels the control was designed with.
QImage makeSurface(int w, int h);

} // namespace mx
