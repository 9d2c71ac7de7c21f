/*
 * Checks the low-level painting helpers pixel by pixel: lines, boxes, corner dots, gradients, 3D
 * edges, the dotted focus outline, rounded-rectangle regions and symbol glyphs. Every case starts
 * from blank(), a small surface filled with kBg. It draws once or twice, then compares either
 * chosen pixels or the full list returned by painted(). The data-driven tests add rows in a *_data
 * method, and the matching method runs once per row after QFETCH reads them. Expected coordinates
 * follow two rules: lines stop before their end point, and rectangles given as left, top, right,
 * bottom exclude the right column and bottom row.
 */
#include "button/ButtonDraw.h"
#include "button/MarlettGlyphs.h"

#include <QtTest>

using namespace mx;

namespace {

// Background for every surface. painted() only sees pixels that differ from it, so a helper that
// drew exactly this colour would look as if it drew nothing.
constexpr Color kBg = 0x102030;

// Builds a surface through makeSurface and fills it with kBg converted by toRgb, so every pixel
// reads back as kBg through pixelAt before drawing.
QImage blank(int w, int h) {
    QImage s = makeSurface(w, h);
    s.fill(toRgb(kBg));
    return s;
}

// The set of pixels that differ from the background, as "x,y" strings in row order.
QStringList painted(const QImage& s) {
    QStringList out;
    // With y as the outer loop, expected lists must list the top row first and go left to right
    // within a row. For example, a line up column 2 from y 3 to 0 is listed as "2,1", "2,2",
    // "2,3".
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (pixelAt(s, x, y) != kBg)
                out << QStringLiteral("%1,%2").arg(x).arg(y);
    return out;
}

} // namespace

class TestDraw : public QObject {
    Q_OBJECT
private slots:
    void lineExcludesEndPoint_data();
    void lineExcludesEndPoint();
    void frameAndFill();
    void corners();
    void gradientEnds_data();
    void gradientEnds();
    void gradientSingleStepAndEmpty();
    void gradientTruncatesTowardZero();
    void edges_data();
    void edges();
    void focusRectInvertsEveryOtherPixel();
    void roundRectRegions_data();
    void roundRectRegions();
    void symbolGlyphsStayInTheirCell();
    void arrowGlyphsPointTheirWay_data();
    void arrowGlyphsPointTheirWay();
};

// Each row gives x1, y1, x2, y2, and the end point is never painted in any direction. "left" runs
// from x 4 to 1 and paints 4, 3 and 2; a start equal to the end paints nothing. "clipped" runs
// from x -3 to 9 on a 6-wide surface, so only columns 0 to 5 remain.
void TestDraw::lineExcludesEndPoint_data() {
    QTest::addColumn<QList<int>>("line");
    QTest::addColumn<QStringList>("pixels");
    QTest::newRow("right") << QList<int>{1, 1, 4, 1} << QStringList{"1,1", "2,1", "3,1"};
    QTest::newRow("left") << QList<int>{4, 1, 1, 1} << QStringList{"2,1", "3,1", "4,1"};
    QTest::newRow("down") << QList<int>{2, 0, 2, 3} << QStringList{"2,0", "2,1", "2,2"};
    QTest::newRow("up") << QList<int>{2, 3, 2, 0} << QStringList{"2,1", "2,2", "2,3"};
    QTest::newRow("single point draws nothing") << QList<int>{2, 2, 2, 2} << QStringList{};
    QTest::newRow("diagonal") << QList<int>{0, 0, 3, 3} << QStringList{"0,0", "1,1", "2,2"};
    QTest::newRow("clipped") << QList<int>{-3, 4, 9, 4}
                             << QStringList{"0,4", "1,4", "2,4", "3,4", "4,4", "5,4"};
}

void TestDraw::lineExcludesEndPoint() {
    QFETCH(QList<int>, line);
    QFETCH(QStringList, pixels);
    QImage s = blank(6, 6);
    drawLine(s, line[0], line[1], line[2], line[3], 0x0000FF);
    QCOMPARE(painted(s), pixels);
    // painted() only proves a pixel changed. This loop also checks that each one holds exactly the
    // line colour, parsing each "x,y" back into two ints.
    for (const QString& p : pixels)
        QCOMPARE(pixelAt(s, p.section(',', 0, 0).toInt(), p.section(',', 1).toInt()), 0x0000FFu);
}

void TestDraw::frameAndFill() {
    QImage s = blank(6, 5);
    // {1, 1, 5, 4} covers columns 1 to 4 and rows 1 to 3, twelve pixels. The frame drawn next
    // outlines the same block, so the count below stays 12 and only (2,2) and (3,2) keep the fill
    // colour.
    fillBox(s, 0x00FF00, {1, 1, 5, 4});
    frameBox(s, 1, 1, 4, 3, 0x0000FF);
    QCOMPARE(pixelAt(s, 1, 1), 0x0000FFu);
    QCOMPARE(pixelAt(s, 4, 3), 0x0000FFu);
    QCOMPARE(pixelAt(s, 2, 2), 0x00FF00u); // inside the frame the fill shows
    QCOMPARE(pixelAt(s, 5, 4), kBg);       // right and bottom edges excluded
    QCOMPARE(pixelAt(s, 5, 2), kBg);
    QCOMPARE(painted(s).size(), 12);

    // A zero-width fill, a zero-width frame and a negative-height frame must all paint nothing.
    QImage empty = blank(4, 4);
    fillBox(empty, 0xFFFFFF, {2, 2, 2, 4});
    frameBox(empty, 0, 0, 0, 3, 0xFFFFFF);
    frameBox(empty, 0, 0, 3, -1, 0xFFFFFF);
    QVERIFY(painted(empty).isEmpty());
}

void TestDraw::corners() {
    // On a 7x5 surface the four dots sit one pixel in from each corner: columns 1 and 5, rows 1
    // and 3.
    QImage s = blank(7, 5);
    drawCorners(s, 0xABCDEF);
    QCOMPARE(painted(s), (QStringList{"1,1", "5,1", "1,3", "5,3"}));
}

void TestDraw::gradientEnds_data() {
    // The gradient box starts at (2, 1) with width 6 and height 3, covering columns 2 to 7 and
    // rows 1 to 3. middleStep counts steps from the first pixel: horizontal (4,2) is 2 columns in,
    // vertical (4,2) is 1 row down, and diagonal down (4,2) is 2 + 1 = 3. Diagonal up starts at
    // the bottom-left (2,3), so (5,1) is 3 + 2 = 5.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("firstPixel"); // holds c1
    QTest::addColumn<QPoint>("lastPixel");  // holds c2
    QTest::addColumn<QPoint>("middlePixel");
    QTest::addColumn<int>("middleStep"); // step of the middle pixel out of n
    QTest::newRow("horizontal") << 0 << QPoint(2, 1) << QPoint(7, 3) << QPoint(4, 2) << 2;
    QTest::newRow("vertical") << 1 << QPoint(7, 1) << QPoint(2, 3) << QPoint(4, 2) << 1;
    QTest::newRow("diagonal down") << 2 << QPoint(2, 1) << QPoint(7, 3) << QPoint(4, 2) << 3;
    QTest::newRow("diagonal up") << 3 << QPoint(2, 3) << QPoint(7, 1) << QPoint(5, 1) << 5;
}

void TestDraw::gradientEnds() {
    QFETCH(int, direction);
    QFETCH(QPoint, firstPixel);
    QFETCH(QPoint, lastPixel);
    QFETCH(QPoint, middlePixel);
    QFETCH(int, middleStep);
    // One channel rises by 70, the next falls by 70 and the third stays at 250. With these n
    // values and steps, 70 * step / n divides exactly (28, 35, 30, 50), so no rounding enters the
    // expected middle colour.
    const Color c1 = makeColor(0, 100, 250), c2 = makeColor(70, 30, 250);
    QImage s = blank(10, 6);
    drawGradient(s, 2, 1, 6, 3, c1, c2, direction);
    // n is the number of steps from the first to the last pixel: width - 1 = 5 across, height - 1
    // = 2 down, and their sum, 7, for either diagonal.
    const int n = direction == 0 ? 5 : direction == 1 ? 2 : 7;
    QCOMPARE(pixelAt(s, firstPixel.x(), firstPixel.y()), c1);
    QCOMPARE(pixelAt(s, lastPixel.x(), lastPixel.y()), c2);
    QCOMPARE(pixelAt(s, middlePixel.x(), middlePixel.y()),
             makeColor(70 * middleStep / n, 100 - 70 * middleStep / n, 250));
    // 6 x 3 = 18 pixels. (8,1), just past the right edge, and (2,4), just below the bottom, must
    // stay untouched.
    QCOMPARE(painted(s).size(), 18);
    QCOMPARE(pixelAt(s, 8, 1), kBg);
    QCOMPARE(pixelAt(s, 2, 4), kBg);
}

void TestDraw::gradientSingleStepAndEmpty() {
    // One row of a vertical gradient (or one column of a horizontal one) holds neither end
    // colour but the sum of the halved channels.
    const Color c1 = makeColor(255, 11, 0), c2 = makeColor(255, 1, 9);
    QImage s = blank(5, 5);
    drawGradient(s, 0, 2, 5, 1, c1, c2, GradientVertical);
    // Each channel is halved with truncation and the halves are added: 127 + 127 = 254, 5 + 0 = 5
    // and 0 + 4 = 4.
    QCOMPARE(pixelAt(s, 0, 2), makeColor(254, 5, 4));
    drawGradient(s, 4, 0, 1, 5, c1, c2, GradientHorizontal);
    QCOMPARE(pixelAt(s, 4, 4), makeColor(254, 5, 4));

    // A zero width or a negative height must paint nothing in either direction.
    QImage e = blank(4, 4);
    drawGradient(e, 0, 0, 0, 4, c1, c2, GradientVertical);
    drawGradient(e, 0, 0, 4, -2, c1, c2, GradientHorizontal);
    QVERIFY(painted(e).isEmpty());
}

void TestDraw::gradientTruncatesTowardZero() {
    // Falling channels truncate toward zero, so they stay above the exact line.
    QImage s = blank(1, 4);
    drawGradient(s, 0, 0, 1, 4, makeColor(10, 0, 0), makeColor(0, 10, 0), GradientVertical);
    QCOMPARE(pixelAt(s, 0, 1), makeColor(7, 3, 0)); // 10 + (-10 / 3) = 7, 0 + 10 / 3 = 3
    // Step 2 of 3: 10 + (-20 / 3) = 10 - 6 = 4, and 0 + 20 / 3 = 6.
    QCOMPARE(pixelAt(s, 0, 2), makeColor(4, 6, 0));
}

void TestDraw::edges_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<quint32>>("colours"); // (0,0) (5,0) (0,4) (5,4) (1,1) (4,3) (4,1)
    // The expected colours are read through systemColor when the rows are built rather than
    // written as constants, so the rows follow its current answers.
    const quint32 light = systemColor(syscolor::Light), dark = systemColor(syscolor::DarkShadow);
    const quint32 hi = systemColor(syscolor::ButtonHighlight);
    const quint32 shadow = systemColor(syscolor::ButtonShadow);
    // On the 6x5 surface, the top-right (5,0) and bottom-left (0,4) take their ring's bottom-right
    // colour, and so does (4,1) on the inner ring's right column. Raised inner draws only the
    // outer ring, so the inner points stay kBg. Sunken puts raised's inner pair outside and
    // raised's outer pair inside, each with its two colours swapped.
    QTest::newRow("raised") << int(EdgeRaised)
                            << QList<quint32>{light, dark, dark, dark, hi, shadow, shadow};
    QTest::newRow("raised inner") << int(BdrRaisedInner)
                                  << QList<quint32>{hi, shadow, shadow, shadow, kBg, kBg, kBg};
    QTest::newRow("sunken") << int(EdgeSunken)
                            << QList<quint32>{shadow, hi, hi, hi, dark, light, light};
}

void TestDraw::edges() {
    QFETCH(int, kind);
    QFETCH(QList<quint32>, colours);
    QImage s = blank(6, 5);
    // {0, 0, 6, 5} spans the whole surface, so (5,4) is the last pixel of the outer ring.
    drawEdge(s, {0, 0, 6, 5}, kind);
    const QPoint at[] = {{0, 0}, {5, 0}, {0, 4}, {5, 4}, {1, 1}, {4, 3}, {4, 1}};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(pixelAt(s, at[i].x(), at[i].y()), colours[i]);
    QCOMPARE(pixelAt(s, 2, 2), kBg); // the middle is not filled
}

void TestDraw::focusRectInvertsEveryOtherPixel() {
    QImage s = blank(9, 8);
    drawFocusRect(s, {2, 2, 7, 6});
    // XOR with 0xFFFFFF flips every bit of all three channels, which is why a second identical
    // draw brings back kBg.
    const Color inverted = kBg ^ 0xFFFFFF;
    QCOMPARE(pixelAt(s, 2, 2), inverted);
    QCOMPARE(pixelAt(s, 3, 2), kBg);
    QCOMPARE(pixelAt(s, 6, 2), inverted);
    QCOMPARE(pixelAt(s, 2, 4), inverted);
    QCOMPARE(pixelAt(s, 3, 5), inverted);
    QCOMPARE(pixelAt(s, 7, 3), kBg); // right edge excluded
    QCOMPARE(pixelAt(s, 4, 4), kBg); // inside untouched
    // The outline of {2, 2, 7, 6} runs over columns 2 to 6 and rows 2 to 5. That is 14 pixels, and
    // every other one, 7 in all, is inverted.
    QCOMPARE(painted(s).size(), 7);
    drawFocusRect(s, {2, 2, 7, 6}); // drawing twice restores the surface
    QVERIFY(painted(s).isEmpty());
}

// Each row builds a 10x6 region with the given corner ellipse size. Size 3 removes only the
// extreme corner pixels. Size 4 also removes the pixels beside them, such as (1,0) and (0,1). Size
// 0 gives the full rectangle, whose last pixel is (9,5).
void TestDraw::roundRectRegions_data() {
    QTest::addColumn<int>("ellipse");
    QTest::addColumn<QList<QPoint>>("outside");
    QTest::addColumn<QList<QPoint>>("inside");
    QTest::newRow("3x3") << 3 << QList<QPoint>{{0, 0}, {9, 0}, {0, 5}, {9, 5}}
                         << QList<QPoint>{{1, 0}, {0, 1}, {8, 0}, {9, 4}, {1, 1}};
    QTest::newRow("4x4") << 4
                         << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {8, 0}, {9, 1}, {0, 4}, {9, 5}}
                         << QList<QPoint>{{1, 1}, {2, 0}, {0, 2}, {8, 1}, {8, 4}};
    QTest::newRow("plain rectangle")
        << 0 << QList<QPoint>{{10, 0}, {0, 6}} << QList<QPoint>{{0, 0}, {9, 5}};
}

void TestDraw::roundRectRegions() {
    QFETCH(int, ellipse);
    QFETCH(QList<QPoint>, outside);
    QFETCH(QList<QPoint>, inside);
    const QRegion r = roundRectRegion(10, 6, ellipse);
    for (const QPoint& p : outside)
        QVERIFY2(!r.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : inside)
        QVERIFY2(r.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Cutting the corners must not shrink the region's bounds below the full 10x6 box.
    QCOMPARE(r.boundingRect(), QRect(0, 0, 10, 6));
}

// Each listed character must have a glyph and paint at least one pixel when drawn at (10,10). All
// of its pixels must stay within 15 columns and kSymbolCellHeight rows of that origin.
void TestDraw::symbolGlyphsStayInTheirCell() {
    for (char16_t c :
         {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u't', u'u', u'w', u'x'}) {
        QImage s = blank(40, 40);
        QVERIFY(hasSymbolGlyph(QChar(c)));
        drawSymbolGlyph(s, QChar(c), 10, 10, 0x000000);
        const QStringList pixels = painted(s);
        QVERIFY2(!pixels.isEmpty(), qPrintable(QString(QChar(c))));
        for (const QString& p : pixels) {
            const int x = p.section(',', 0, 0).toInt(), y = p.section(',', 1).toInt();
            QVERIFY(x >= 10 && x < 25 && y >= 10 && y < 10 + kSymbolCellHeight);
        }
    }
    QImage s = blank(20, 20);
    // A character with no glyph is reported as missing, and drawing it leaves the surface blank.
    QVERIFY(!hasSymbolGlyph(QChar('-')));
    drawSymbolGlyph(s, QChar('-'), 0, 0, 0x000000);
    QVERIFY(painted(s).isEmpty());
}

void TestDraw::arrowGlyphsPointTheirWay_data() {
    QTest::addColumn<QChar>("glyph");
    QTest::addColumn<bool>("vertical"); // the arrow's spans run across rows, else across columns
    QTest::addColumn<bool>("growing");  // spans grow along the drawing direction
    QTest::newRow("3 left") << QChar('3') << false << true;
    QTest::newRow("4 right") << QChar('4') << false << false;
    QTest::newRow("5 up") << QChar('5') << true << true;
    QTest::newRow("6 down") << QChar('6') << true << false;
}

void TestDraw::arrowGlyphsPointTheirWay() {
    QFETCH(QChar, glyph);
    QFETCH(bool, vertical);
    QFETCH(bool, growing);
    QImage s = blank(20, 20);
    drawSymbolGlyph(s, glyph, 0, 0, 0x000000);
    // spans collects, in order, the number of black pixels in each row (vertical) or column
    // (horizontal) that has any. Empty rows and columns around the glyph are skipped, so only the
    // shape's profile counts.
    QList<int> spans;
    for (int i = 0; i < 20; ++i) {
        int n = 0;
        for (int j = 0; j < 20; ++j)
            n += (vertical ? pixelAt(s, j, i) : pixelAt(s, i, j)) == 0x000000;
        if (n > 0)
            spans << n;
    }
    QCOMPARE(spans.size(), 4);
    // Four spans widening by two, 1, 3, 5 and 7, form a triangle whose tip comes first in the scan
    // when growing. For example, the tip of '3' is its leftmost column.
    QList<int> expected = {1, 3, 5, 7};
    if (!growing)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(spans, expected);
}

// Drawing goes only onto QImage surfaces, so no window is needed and a GUI-less test application
// runs the slots.
QTEST_GUILESS_MAIN(TestDraw)
#include "test_draw.moc"
