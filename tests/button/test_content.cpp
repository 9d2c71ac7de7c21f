/*
 * Renders buttons through ButtonModel and drawButton into images and checks exact pixels and
 * computed rectangles. The areas covered are picture blending, caption and picture layout for each
 * alignment, drop-down rectangle rounding, ampersand prefixes, wrapping, caption colour, clipping
 * and effects, drop-down glyphs, and the etched separator. The Button fixture applies each setting
 * as a "Name=Value" assignment, treats any rejected one as fatal, and draws once in its
 * constructor, so each test only reads the finished surface or the model's rectangles.
 * Antialiasing is off, so every drawn pixel has an exact colour.
 */
#include "button/ButtonColors.h"
#include "button/ButtonContent.h"
#include "button/ButtonDraw.h"
#include "button/ButtonPropertyText.h"
#include "button/ButtonRenderer.h"
#include "button/ButtonText.h"
#include "button/MarlettGlyphs.h"

#include <QtTest>

using namespace mx;

namespace {

// A Toolbar button draws its Normal look as a plain fill of BackColor, so the content lies
// over a known face: white unless a test says otherwise.
struct Button {
    ButtonModel model;
    QImage surface;

    // Defaults are set first, then the picture, then the row's assignments, so the assignments
    // override the defaults; the button is drawn last.
    Button(int w, int h, const QImage& picture, const QStringList& props) {
        // The region hook is installed before any setter runs, so every setter that asks for a
        // rebuild gets one.
        model.onRebuildRegion = [this] { model.windowRegion = buildRegion(model); };
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        font.setStyleStrategy(QFont::NoAntialias); // whole pixels in exact colours
        model.setFont(font);
        model.setClientSize(w, h);
        model.setButtonStyle(ButtonStyle::Toolbar);
        model.setBackColor(0xFFFFFF);
        model.setCaption(QString());
        model.setPictureAlign(PictureAlign::Background);
        if (!picture.isNull())
            model.setPictureNormal(picture);
        for (const QString& a : props) {
            QString error;
            // A rejected assignment ends the whole run through qFatal with the parser's message,
            // so a mistyped row cannot pass silently.
            if (!applyButtonPropertyAssignment(model, a, &error))
                qFatal("%s", qPrintable(error));
        }
        drawButton(model, surface);
    }
    Color at(int x, int y) const { return fromRgb(surface.pixel(x, y)); }
    // Every pixel of the colour, as a region.
    QRegion pixelsOf(Color c) const {
        // Each matching pixel adds a 1 x 1 rectangle; when no pixel matches, the region stays
        // empty.
        QRegion r;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (at(x, y) == c)
                    r += QRect(x, y, 1, 1);
        return r;
    }
};

QImage filled(QImage::Format format, QRgb pixel, int w = 4, int h = 4) {
    QImage image(w, h, format);
    image.fill(pixel);
    return image;
}

// Uses the same font settings as the fixture, so captions measured with it match the drawn ones.
QFont testFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

// Registered so Rect can serve as a QTest column type.
Q_DECLARE_METATYPE(mx::Rect)

class TestContent : public QObject {
    Q_OBJECT
private slots:
    void pictureBlends_data();
    void pictureBlends();
    void layout_data();
    void layout();
    void dropDownRectRoundsHalvesToEven();
    void prefixes_data();
    void prefixes();
    void doubledAmpersandMeasuresAsOne();
    void accessKeyIsUnderlined();
    void captionWrapsAtBlanks();
    void captionColourFollowsTheLook_data();
    void captionColourFollowsTheLook();
    void captionStaysInsideItsRectangle();
    void captionEffectCopies();
    void dropDownGlyphSitsAtItsCell_data();
    void dropDownGlyphSitsAtItsCell();
    void pressMovesTheDropDownGlyph_data();
    void pressMovesTheDropDownGlyph();
    void separatorIsEtchedFromTheFace();
};

void TestContent::pictureBlends_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QStringList>("props");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<quint32>("expected");
    const auto rgb32 = QImage::Format_RGB32, argb32 = QImage::Format_ARGB32;
    const QPoint in(9, 9); // the 4 x 4 picture covers (8, 8)..(11, 11) of a 20 x 20 button
    const QImage colour = filled(rgb32, qRgb(10, 100, 200));
    const QImage black = filled(rgb32, qRgb(0, 0, 0));
    const QImage red = filled(rgb32, qRgb(255, 0, 0));
    const QImage grey100 = filled(rgb32, qRgb(100, 100, 100));

    QTest::newRow("full opacity copies")
        << colour << QStringList{} << in << makeColor(10, 100, 200);
    QTest::newRow("zero opacity leaves the face")
        << colour << QStringList{"PictureOpacity=0"} << in << 0xFFFFFFu;
    // The expected values across the blend rows fit (picture × w + face × (255 − w)) / 256,
    // truncated. For example, black at 128 over white gives 255 × 127 / 256 = 126.5, which
    // truncates to 126.
    QTest::newRow("128 over white divides by 256")
        << black << QStringList{"PictureOpacity=128"} << in << makeColor(126, 126, 126);
    QTest::newRow("outside the picture") << black << QStringList{} << QPoint(7, 7) << 0xFFFFFFu;
    QTest::newRow("greyed disabled black at 191")
        << black << QStringList{"Enabled=False", "DisabledPictureMode=Greyed"} << in
        << makeColor(63, 63, 63);
    QTest::newRow("greyed disabled red")
        << red << QStringList{"Enabled=False", "DisabledPictureMode=1"} << in
        << makeColor(120, 120, 120);
    // With the same fit, red at weight 52 over white gives 255 × 255 / 256 = 254 for red and 255 ×
    // 203 / 256 = 202 for green and blue.
    QTest::newRow("faded disabled at 52")
        << red << QStringList{"Enabled=False"} << in << makeColor(254, 202, 202);
    QTest::newRow("mask colour is transparent")
        << filled(rgb32, qRgb(0xE0, 0xE0, 0xE0)) << QStringList{} << in << 0xFFFFFFu;
    QTest::newRow("mask colour drawn when off")
        << filled(rgb32, qRgb(0xE0, 0xE0, 0xE0)) << QStringList{"UseMaskColor=False"} << in
        << 0xE0E0E0u;
    QTest::newRow("own mask colour") << red << QStringList{"MaskColor=0x0000FF"} << in << 0xFFFFFFu;
    // With a black face, a white result shows that the white picture was drawn and the
    // untranslatable mask colour matched nothing.
    QTest::newRow("untranslatable mask colour masks nothing")
        << filled(rgb32, qRgb(255, 255, 255))
        << QStringList{"BackColor=0x000000", "MaskColor=0x80000099"} << in << 0xFFFFFFu;
    QTest::newRow("brighten while hot")
        << grey100 << QStringList{"PictureEffectOnOver=Brighten", "state=Hot"} << in
        << makeColor(114, 114, 114);
    QTest::newRow("brighten clamps")
        << filled(rgb32, qRgb(240, 0, 255)) << QStringList{"PictureEffectOnOver=1", "state=Hot"}
        << in << makeColor(255, 0, 255);
    QTest::newRow("darken while pressed")
        << grey100 << QStringList{"PictureEffectOnDown=Darken", "state=Down"} << in
        << makeColor(85, 85, 85);
    QTest::newRow("no effect in the normal look")
        << grey100 << QStringList{"PictureEffectOnOver=1", "PictureEffectOnDown=2"} << in
        << makeColor(100, 100, 100);
    // Opacity 0 leaves only the hot Toolbar face, whose colour the row computes with shiftColor
    // rather than writing it out.
    QTest::newRow("hot opacity") << black << QStringList{"PictureOpacityOnOver=0", "state=Hot"}
                                 << in << shiftColor(0xEED2C1, 0.03f);
    QTest::newRow("alpha weighs the pixel")
        << filled(argb32, qRgba(0, 0, 0, 128)) << QStringList{} << in << makeColor(126, 126, 126);
    QTest::newRow("alpha times opacity")
        << filled(argb32, qRgba(0, 0, 0, 128)) << QStringList{"PictureOpacity=128"} << in
        << makeColor(190, 190, 190);
    QTest::newRow("alpha ignores the mask colour")
        << filled(argb32, qRgba(0xE0, 0xE0, 0xE0, 255)) << QStringList{} << in << 0xE0E0E0u;
    QTest::newRow("alpha zero") << filled(argb32, qRgba(0, 0, 0, 0)) << QStringList{} << in
                                << 0xFFFFFFu;
    QTest::newRow("icon transparency shows the icon mask colour")
        << markAsIcon(filled(argb32, qRgba(0, 0, 0, 0))) << QStringList{"UseMaskColor=False"} << in
        << 0xC0C0C0u;
    QTest::newRow("icon transparency masked")
        << markAsIcon(filled(argb32, qRgba(0, 0, 0, 0))) << QStringList{} << in << 0xFFFFFFu;
    QTest::newRow("opaque icon pixel") << markAsIcon(filled(argb32, qRgba(255, 0, 0, 255)))
                                       << QStringList{} << in << makeColor(255, 0, 0);
    // Shadow: base = avg(0x808080, white) = 192; +13 two pixels out, -26 one pixel out.
    QTest::newRow("shadow far step")
        << black << QStringList{"PictureShadow=True"} << QPoint(13, 13) << makeColor(205, 205, 205);
    QTest::newRow("shadow near step")
        << black << QStringList{"PictureShadow=True"} << QPoint(12, 12) << makeColor(166, 166, 166);
    QTest::newRow("shadow under the picture")
        << black << QStringList{"PictureShadow=True"} << in << 0x000000u;
    // Lifting leaves a 0xC0C0C0 silhouette where the picture was, and draws the picture 2 pixels
    // up, so (6, 6) becomes black.
    QTest::newRow("lift: silhouette left behind")
        << black << QStringList{"PicturePushOnHover=True", "state=Hot"} << QPoint(11, 11)
        << 0xC0C0C0u;
    QTest::newRow("lift: picture two pixels up")
        << black << QStringList{"PicturePushOnHover=True", "state=Hot"} << QPoint(6, 6)
        << 0x000000u;
    QTest::newRow("lift: no shadow while lifted")
        << black << QStringList{"PicturePushOnHover=True", "PictureShadow=True", "state=Hot"}
        << QPoint(13, 13) << shiftColor(0xEED2C1, 0.03f);
}

void TestContent::pictureBlends() {
    QFETCH(QImage, picture);
    QFETCH(QStringList, props);
    QFETCH(QPoint, at);
    QFETCH(quint32, expected);
    // Toolbar turns hover lift on by default; the rows that want it say so.
    const Button b(20, 20, picture, QStringList{"PicturePushOnHover=False"} + props);
    // A 4 x 4 picture centred in 20 x 20 starts at (20 − 4) / 2 = 8. Right and bottom are
    // exclusive, so the covered pixels are 8 to 11.
    QCOMPARE(b.model.pictureRect, (Rect{8, 8, 12, 12}));
    QCOMPARE(b.at(at.x(), at.y()), expected);
}

void TestContent::layout_data() {
    QTest::addColumn<QStringList>("props");
    QTest::addColumn<Rect>("caption");
    QTest::addColumn<Rect>("picture");
    const int W = 100, H = 30, pw = 16, ph = 10;
    const QFont font = captionFont(testFont());
    // Expected rectangles are built from measured text, so the rows do not depend on font metrics.
    // The narrow check ensures "Go" wraps at neither width.
    const QSize plain = measureCaption(QStringLiteral("Go"), font, W - 8);
    const QSize narrow = measureCaption(QStringLiteral("Go"), font, W - 16);
    const int r = plain.width(), b = plain.height();
    QVERIFY(r > 0 && b > 0 && narrow == plain);
    const int top = (H - b) / 2, pTop = (H - ph) / 2;
    // Converts left, top, width and height into a Rect with exclusive right and bottom edges.
    auto rect = [](int left, int t, int width, int height) {
        return Rect{left, t, left + width, t + height};
    };

    {
        // Take a 12-pixel caption as an example: left = (100 − 12 + 16) / 2 = 52, and the picture
        // starts at 52 − 16 − 4 = 32.
        const int left = (W - r + pw) / 2;
        QTest::newRow("center, left of caption")
            << QStringList{"CaptionAlign=Center", "PictureAlign=LeftOfCaption"}
            << rect(left, top, r, b) << rect(left - pw - 4, pTop, pw, ph);
    }
    QTest::newRow("left, left edge: caption pushed past the picture")
        << QStringList{"CaptionAlign=Left", "PictureAlign=LeftEdge"}
        << Rect{pw + 4, top, 2 + r + pw + 4, top + b} << rect(3, pTop, pw, ph);
    // The picture's left edge is max(81, 82) = 82. The caption ends 4 pixels before the picture,
    // and it keeps a 4-pixel margin from the picture as well.
    QTest::newRow("right, right edge: caption pulled before the picture")
        << QStringList{"CaptionAlign=Right", "PictureAlign=RightEdge"}
        << Rect{W - r - 4 - pw - 4, top, W - pw - 4, top + b}
        << rect(std::max(W - pw - 3, W - pw - 4 + 2), pTop, pw, ph);
    {
        const int left = (W - r + pw) / 2 - 12;
        QTest::newRow("center, right of caption")
            << QStringList{"CaptionAlign=Center", "PictureAlign=RightOfCaption"}
            << rect(left, top, r, b) << rect(left + r + 4, pTop, pw, ph);
    }
    QTest::newRow("center, background")
        << QStringList{"CaptionAlign=Center", "PictureAlign=Background"}
        << rect((W - r + pw) / 2 - 16, top, r, b) << rect((W - pw) / 2, pTop, pw, ph);
    // The picture sits 4 pixels from the top, and the caption moves down by half the picture
    // height, 5 pixels.
    QTest::newRow("center, top edge")
        << QStringList{"CaptionAlign=Center", "PictureAlign=TopEdge"}
        << rect((W - r + pw) / 2 - pw / 2, top + ph / 2, r, b) << rect((W - pw) / 2, 4, pw, ph);
    QTest::newRow("center, below caption")
        << QStringList{"CaptionAlign=Center", "PictureAlign=BelowCaption"}
        << rect((W - r + pw) / 2 - pw / 2, top - ph / 2, r, b)
        << rect((W - pw) / 2, top - ph / 2 + b + 2, pw, ph);
    // The numeric value 7 selects bottom edge, which puts the picture at 30 − 10 − 4 = 16.
    QTest::newRow("left, bottom edge")
        << QStringList{"CaptionAlign=Left", "PictureAlign=7"} << rect(2, top - ph / 2, r, b)
        << rect((W - pw) / 2, H - ph - 4, pw, ph);
    // A drop-down symbol reserves 16 pixels on the right, pulling the caption and the picture in
    // by that much.
    QTest::newRow("right with drop-down, left of caption")
        << QStringList{"CaptionAlign=Right", "PictureAlign=LeftOfCaption", "DropDownSymbol=6"}
        << rect(W - r - 4 - 16, top, r, b) << rect(W - r - 4 - 16 - pw - 4, pTop, pw, ph);
    // With only the separator, everything shifts left by 8 pixels.
    QTest::newRow("center with drop-down, above caption")
        << QStringList{"CaptionAlign=Center", "PictureAlign=AboveCaption", "DropDownSeparator=True"}
        << rect((W - r + pw) / 2 - 8 - pw / 2, top + ph / 2, r, b)
        << rect((W - pw) / 2 - 8, top + ph / 2 - ph - 2, pw, ph);
    // A caption of blanks makes the picture centre itself despite LeftEdge. The blank caption is
    // still centred by its measured size.
    QTest::newRow("blank caption centres the picture")
        << QStringList{"Caption=   ", "PictureAlign=LeftEdge"}
        << Rect{(W - measureCaption("   ", font, W - 8).width() + pw) / 2,
                (H - measureCaption("   ", font, W - 8).height()) / 2,
                (W - measureCaption("   ", font, W - 8).width() + pw) / 2 +
                    measureCaption("   ", font, W - 8).width(),
                (H - measureCaption("   ", font, W - 8).height()) / 2 +
                    measureCaption("   ", font, W - 8).height()}
        << rect((W - pw) / 2, pTop, pw, ph);
    // Pressing HoverFlat moves the caption and the picture of the LeftEdge layout one pixel right
    // and one down.
    QTest::newRow("pressed classic moves both by one")
        << QStringList{"ButtonStyle=HoverFlat", "CaptionAlign=Left", "PictureAlign=LeftEdge",
                       "state=Down"}
        << Rect{pw + 5, top + 1, 2 + r + pw + 5, top + b + 1} << rect(4, pTop + 1, pw, ph);
    // SystemTheme keeps the caption at least 4 pixels from every edge, so its left edge is 4
    // instead of 2.
    QTest::newRow("system theme keeps the caption 4 pixels in")
        << QStringList{"ButtonStyle=SystemTheme", "CaptionAlign=Left", "PictureAlign=TopEdge"}
        << Rect{4, std::max(4, top + ph / 2), std::min(2 + r, W - 4),
                std::min(top + ph / 2 + b, H - 4)}
        << rect((W - pw) / 2, 4, pw, ph);
}

void TestContent::layout() {
    QFETCH(QStringList, props);
    QFETCH(Rect, caption);
    QFETCH(Rect, picture);
    // Both probes are forced true, so the SystemTheme row takes its themed path. They are restored
    // right after construction so later tests see the defaults.
    setThemeProbes({[] { return true; }, [] { return true; }});
    const Button b(100, 30, filled(QImage::Format_RGB32, qRgb(0, 0, 0), 16, 10),
                   QStringList{"Caption=Go", "PicturePushOnHover=False"} + props);
    setThemeProbes(defaultThemeProbes());
    QCOMPARE(b.model.captionRect, caption);
    QCOMPARE(b.model.pictureRect, picture);
}

void TestContent::dropDownRectRoundsHalvesToEven() {
    // The rectangle always starts 15 pixels from the right edge, at 25. At height 20, the top and
    // bottom land on whole numbers, 3 and 18.
    const Button even(40, 20, {}, {"DropDownSymbol=6"});
    QCOMPARE(even.model.dropDownRect, (Rect{25, 3, 40, 18}));
    const Button odd(40, 21, {}, {"DropDownSymbol=6"}); // 3.5 -> 4, 18.5 -> 18
    QCOMPARE(odd.model.dropDownRect, (Rect{25, 4, 40, 18}));
    const Button odd2(40, 23, {}, {"DropDownSymbol=6"}); // 4.5 -> 4, 19.5 -> 20
    QCOMPARE(odd2.model.dropDownRect, (Rect{25, 4, 40, 20}));
}

void TestContent::prefixes_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("underlined");
    // An ampersand underlines the next character, at its index in the shown text. A doubled
    // ampersand shows one literal ampersand, and a trailing ampersand is dropped. So "&&&x" shows
    // "&x" with index 1 underlined.
    QTest::newRow("&File") << "&File"
                           << "File" << QList<int>{0};
    QTest::newRow("A&&B") << "A&&B"
                          << "A&B" << QList<int>{};
    QTest::newRow("A&&B&c") << "A&&B&c"
                            << "A&Bc" << QList<int>{3};
    QTest::newRow("&&&x") << "&&&x"
                          << "&x" << QList<int>{1};
    QTest::newRow("AB&") << "AB&"
                         << "AB" << QList<int>{};
    QTest::newRow("single character") << "x"
                                      << "x" << QList<int>{};
}

void TestContent::prefixes() {
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(QList<int>, underlined);
    const CaptionLine line = resolvePrefixes(caption);
    QCOMPARE(line.text, shown);
    QCOMPARE(line.underlined, underlined);
}

void TestContent::doubledAmpersandMeasuresAsOne() {
    const QFont font = captionFont(testFont());
    // A doubled ampersand measures as one literal character wherever it sits. A single ampersand
    // vanishes, so "A&B" measures narrower.
    QCOMPARE(measureCaption("A&&B", font, 200).width(), measureCaption("AB&&", font, 200).width());
    QVERIFY(measureCaption("A&&B", font, 200).width() > measureCaption("A&B", font, 200).width());
    QCOMPARE(measureCaption("&Open", font, 200), measureCaption("Open", font, 200));
}

void TestContent::accessKeyIsUnderlined() {
    const Button plain(60, 24, {}, {"Caption=W"});
    const Button keyed(60, 24, {}, {"Caption=&W"});
    QCOMPARE(plain.model.captionRect, keyed.model.captionRect);
    // The access key may only add black pixels, never remove them.
    const QRegion extra = keyed.pixelsOf(0x000000) - plain.pixelsOf(0x000000);
    QVERIFY(!extra.isEmpty());
    QVERIFY((plain.pixelsOf(0x000000) - keyed.pixelsOf(0x000000)).isEmpty());
    // The underline is one horizontal run below the letter.
    QCOMPARE(extra.boundingRect().height(), 1);
    QVERIFY(extra.boundingRect().top() > plain.pixelsOf(0x000000).boundingRect().bottom());
}

void TestContent::captionWrapsAtBlanks() {
    const QFont font = captionFont(testFont());
    const int lineHeight = measureCaption("x", font, 100).height();
    const int widestWord = std::max({measureCaption("alpha", font, 100).width(),
                                     measureCaption("beta", font, 100).width(),
                                     measureCaption("gamma", font, 100).width()});
    // Because "beta gamma" is wider than the widest word, no two words fit on one line, so exactly
    // three lines must result.
    QVERIFY(measureCaption("beta gamma", font, 500).width() > widestWord);
    const QList<CaptionLine> lines = wrapCaption("alpha beta gamma", font, widestWord);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].text, QStringLiteral("beta"));
    const QSize measured = measureCaption("alpha beta gamma", font, widestWord);
    // The width is that of the widest line, and the height is three single lines.
    QCOMPARE(measured, QSize(widestWord, 3 * lineHeight));
    // A word wider than the line stays whole; a line break always breaks.
    QCOMPARE(wrapCaption("extraordinarily", font, 10).size(), 1);
    QCOMPARE(wrapCaption("a\r\nb", font, 500).size(), 2);
    // An empty caption measures 0 x 0, with no empty line counted.
    QCOMPARE(measureCaption("", font, 100), QSize(0, 0));
}

void TestContent::captionColourFollowsTheLook_data() {
    QTest::addColumn<QStringList>("props");
    QTest::addColumn<quint32>("shown");
    QTest::addColumn<quint32>("absent");
    // Blue is for the normal look and green for hover. A disabled button must show the system grey
    // text colour and none of the blue.
    const QStringList colours{"ForeColor=0x0000C0", "ForeColorHover=0x00C000"};
    QTest::newRow("normal") << colours << 0x0000C0u << 0x00C000u;
    QTest::newRow("hot") << colours + QStringList{"state=Hot"} << 0x00C000u << 0x0000C0u;
    QTest::newRow("disabled") << colours + QStringList{"Enabled=False"}
                              << systemColor(syscolor::GrayText) << 0x0000C0u;
}

void TestContent::captionColourFollowsTheLook() {
    QFETCH(QStringList, props);
    QFETCH(quint32, shown);
    QFETCH(quint32, absent);
    const Button b(60, 24, {}, QStringList{"Caption=Hello", "PicturePushOnHover=False"} + props);
    QVERIFY(!b.pixelsOf(shown).isEmpty());
    QVERIFY(b.pixelsOf(absent).isEmpty());
}

void TestContent::captionStaysInsideItsRectangle() {
    const Button b(80, 24, {}, {"Caption=Hello", "ForeColor=0x0000C0", "CaptionAlign=Left"});
    const QRect drawn = b.pixelsOf(0x0000C0).boundingRect();
    const Rect& c = b.model.captionRect;
    QVERIFY(!drawn.isEmpty());
    QVERIFY(QRect(c.left, c.top, c.width(), c.height()).contains(drawn));
    // A left-aligned caption starts 2 pixels in.
    QCOMPARE(c.left, 2);
    // Clipping: the text drawn into a rectangle narrower than the caption keeps to it.
    ButtonModel m;
    m.setFont(testFont());
    m.setCaption(QStringLiteral("Hello"));
    QImage s = makeSurface(80, 24);
    s.fill(Qt::white);
    // hit is the same rectangle in x, y, width and height form: right 20 gives width 10, and
    // bottom 20 gives height 18. Every pixel outside it must stay white, and at least one inside
    // must change.
    drawCaptionText(m, s, {10, 2, 20, 20}, 0x000000, 0, 0);
    const QRect hit(10, 2, 10, 18);
    bool drewInside = false;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (!hit.contains(x, y))
                QCOMPARE(fromRgb(s.pixel(x, y)), 0xFFFFFFu);
            else
                drewInside = drewInside || fromRgb(s.pixel(x, y)) != 0xFFFFFF;
    QVERIFY(drewInside);
}

void TestContent::captionEffectCopies() {
    const Button none(60, 24, {}, {"Caption=Hello"});
    const Button shadow(60, 24, {}, {"Caption=Hello", "CaptionEffects=Shadow"});
    // The shadow copy is drawn in 0xC0C0C0, which never appears without the effect.
    QVERIFY(none.pixelsOf(0xC0C0C0).isEmpty());
    const QRegion copy = shadow.pixelsOf(0xC0C0C0);
    QVERIFY(!copy.isEmpty());
    // The copy lies one pixel down and right of the caption itself.
    QCOMPARE(copy.boundingRect().bottomRight(),
             none.pixelsOf(0x000000).boundingRect().bottomRight() + QPoint(1, 1));
    // On a 0x808080 face, effect 5 must draw in the face shifted by −0.1, which is 102 grey.
    const Button outline(60, 24, {}, {"Caption=Hello", "BackColor=0x808080", "CaptionEffects=5"});
    QVERIFY(!outline.pixelsOf(shiftColor(0x808080, -0.1f)).isEmpty());
}

void TestContent::dropDownGlyphSitsAtItsCell_data() {
    QTest::addColumn<int>("symbol");
    QTest::addColumn<QChar>("glyph");
    QTest::newRow("6") << 6 << QChar('6');
    // The glyph drawn is the symbol's first decimal digit, so 54 draws '5'.
    QTest::newRow("54 draws its first digit") << 54 << QChar('5');
    QTest::newRow("3") << 3 << QChar('3');
}

void TestContent::dropDownGlyphSitsAtItsCell() {
    QFETCH(int, symbol);
    QFETCH(QChar, glyph);
    // At height 21, the drop-down rectangle starts at (25, 4), and the reference glyph is drawn
    // there; the final check stops two empty regions from passing.
    const Button b(40, 21, {}, {QStringLiteral("DropDownSymbol=%1").arg(symbol)});
    QImage expected = makeSurface(40, 21);
    expected.fill(Qt::white);
    drawSymbolGlyph(expected, glyph, 40 - 15, 4, 0x000000);
    QCOMPARE(b.pixelsOf(0x000000), [&] {
        QRegion r;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 40; ++x)
                if (fromRgb(expected.pixel(x, y)) == 0x000000)
                    r += QRect(x, y, 1, 1);
        return r;
    }());
    QVERIFY(!b.pixelsOf(0x000000).isEmpty());
}

void TestContent::pressMovesTheDropDownGlyph_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("shift");
    // The press offset depends on the style: 2 for HoverFlat and Standard, 1 for WarmGlow and
    // TopBand, 0 for RoundedGradient and Toolbar.
    QTest::newRow("HoverFlat") << "HoverFlat" << 2;
    QTest::newRow("Standard") << "Standard" << 2;
    QTest::newRow("WarmGlow") << "WarmGlow" << 1;
    QTest::newRow("TopBand") << "TopBand" << 1;
    QTest::newRow("RoundedGradient") << "RoundedGradient" << 0;
    QTest::newRow("Toolbar") << "Toolbar" << 0;
}

void TestContent::pressMovesTheDropDownGlyph() {
    QFETCH(QString, style);
    QFETCH(int, shift);
    const QStringList props{"ButtonStyle=" + style, "DropDownSymbol=6"};
    const Button up(40, 20, {}, props);
    const Button down(40, 20, {}, props + QStringList{"state=Down"});
    QCOMPARE(down.model.dropDownRect, up.model.dropDownRect.moved(shift, shift));
}

void TestContent::separatorIsEtchedFromTheFace() {
    const Button b(40, 20, {}, {"BackColor=0x808080", "DropDownSeparator=True"});
    // On a 128 grey face, the dark column at x 24 is 128 − 26 = 102, and the light column at x 25
    // is 128 + 26 = 154. Both run from y 3 to 16.
    QCOMPARE(b.at(24, 3), makeColor(102, 102, 102));
    QCOMPARE(b.at(25, 3), makeColor(154, 154, 154));
    QCOMPARE(b.at(24, 16), makeColor(102, 102, 102));
    QCOMPARE(b.at(24, 17), 0x808080u); // the end point is not drawn
    QCOMPARE(b.at(24, 2), 0x808080u);
    // A caption reaching into the last 8 pixels leaves the separator out.
    const Button wide(40, 20, {},
                      {"BackColor=0x808080", "DropDownSeparator=True", "CaptionAlign=Left",
                       "Caption=WWWWWWWWWW"});
    // The caption's right edge must reach 32, the last 8 pixels, so that the separator should be
    // left out.
    QVERIFY(wide.model.captionRect.right >= 32);
    QCOMPARE(wide.at(24, 3) == makeColor(102, 102, 102) &&
                 wide.at(25, 3) == makeColor(154, 154, 154),
             false);
}

QTEST_MAIN(TestContent)
#include "test_content.moc"
