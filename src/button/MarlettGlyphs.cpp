#include "button/MarlettGlyphs.h"

#include "button/ButtonDraw.h"

namespace mx {

namespace {

struct Pen {
    QImage& surface;
    int x0;
    int y0;
    Color color;

    void fill(int x, int y, int w, int h) const {
        fillBox(surface, color, {x0 + x, y0 + y, x0 + x + w, y0 + y + h});
    }
    void frame(int x, int y, int w, int h, int top) const {
        fill(x, y, w, top);
        fill(x, y + h - 1, w, 1);
        fill(x, y, 1, h);
        fill(x + w - 1, y, 1, h);
    }
    // Solid arrowheads: `size` rows (or columns) shrinking by one pixel on each side.
    void down(int cx, int top, int size) const {
        for (int i = 0; i < size; ++i)
            fill(cx - (size - 1 - i), top + i, 2 * (size - 1 - i) + 1, 1);
    }
    void up(int cx, int top, int size) const {
        for (int i = 0; i < size; ++i)
            fill(cx - i, top + i, 2 * i + 1, 1);
    }
    void left(int leftX, int cy, int size) const {
        for (int i = 0; i < size; ++i)
            fill(leftX + i, cy - i, 1, 2 * i + 1);
    }
    void right(int leftX, int cy, int size) const {
        for (int i = 0; i < size; ++i)
            fill(leftX + i, cy - (size - 1 - i), 1, 2 * (size - 1 - i) + 1);
    }
};

} // namespace

bool hasSymbolGlyph(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || c == u't' || c == u'u' || c == u'w' || c == u'x';
}

void drawSymbolGlyph(QImage& surface, QChar ch, int x, int y, Color color) {
    const Pen pen{surface, x, y, color};
    switch (ch.unicode()) {
    case u'0': // minimise: a bar on the base line
        pen.fill(3, 9, 7, 2);
        break;
    case u'1': // maximise: a window with a heavy title bar
        pen.frame(2, 2, 9, 9, 2);
        break;
    case u'2': // restore: two overlapping windows
        pen.frame(4, 1, 7, 6, 2);
        fillBox(surface, color, {x + 2, y + 4, x + 9, y + 6});
        pen.frame(2, 4, 7, 7, 2);
        break;
    case u'3': // arrowheads pointing left, right, up and down
        pen.left(4, 7, 4);
        break;
    case u'4':
        pen.right(5, 7, 4);
        break;
    case u'5':
        pen.up(6, 5, 4);
        break;
    case u'6':
        pen.down(6, 5, 4);
        break;
    case u'7': // small arrowheads: left, right
        pen.left(5, 7, 3);
        break;
    case u'8':
        pen.right(6, 7, 3);
        break;
    case u'9': // a double chevron pointing down
        pen.down(6, 3, 4);
        pen.down(6, 8, 4);
        break;
    case u't': // scroll arrows: up, down, left, right
        pen.up(6, 5, 4);
        break;
    case u'u':
        pen.down(6, 5, 4);
        break;
    case u'w':
        pen.left(4, 7, 4);
        break;
    case u'x':
        pen.right(5, 7, 4);
        break;
    default:
        break;
    }
}

} // namespace mx
