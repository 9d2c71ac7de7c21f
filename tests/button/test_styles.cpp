/*
 * Checks single pixels of a 40 x 20 button with no caption for each style and look. Each case
 * writes its properties as text assignments, in order, and draws once. The expected colours are
 * either literal values or derived from system colours and from a style's default face colour with
 * shiftColor and averageColor. The same expressions in the code under test must give the same
 * integers. Further tests cover checked buttons under and away from the mouse, a checked HoverFlat
 * drawn pressed, SoftGrey replacing the fore colour, and an unknown style. The theme probes are
 * fixed to false for the whole test case.
 */
#include "button/ButtonColors.h"
#include "button/ButtonPropertyText.h"
#include "button/ButtonRenderer.h"

#include <QtTest>

using namespace mx;

namespace {

// Valid pixel coordinates run from 0 to 39 across and 0 to 19 down; the data rows use these edges
// directly.
constexpr int W = 40, H = 20;

// A button of W x H with no caption, the given properties written in order, then one redraw.
struct Rendered {
    ButtonModel model;
    QImage surface;
};

// The rebuild hook captures r by reference, so r must stay in place while its model is used. A
// failed assignment prints the parser's error and returns from render before drawing. Otherwise
// the later assignments override earlier ones, and the button is drawn once at the end.
void render(Rendered& r, const QStringList& assignments) {
    r.model.onRebuildRegion = [&r] { r.model.windowRegion = buildRegion(r.model); };
    r.model.setClientSize(W, H);
    r.model.setCaption(QString());
    for (const QString& a : assignments) {
        QString error;
        QVERIFY2(applyButtonPropertyAssignment(r.model, a, &error), qPrintable(error));
    }
    drawButton(r.model, r.surface);
}

// The face colour a style brings with its default scheme (or the scheme given).
Color faceOf(const QString& style, const QString& scheme = QString()) {
    ButtonModel m;
    setButtonPropertyFromText(m, QStringLiteral("ButtonStyle"), style);
    if (!scheme.isEmpty())
        setButtonPropertyFromText(m, QStringLiteral("ColorScheme"), scheme);
    return translateColor(m.backColor());
}

// Short names keep the expected-colour tables readable.
Color S(Color c, float f) {
    return shiftColor(c, f);
}
Color avg(Color a, Color b) {
    return averageColor(a, b);
}
// The system button-face colour, read once when the file's statics are set up.
const Color face = systemColor(syscolor::ButtonFace);

} // namespace

class TestStyles : public QObject {
    Q_OBJECT
private slots:
    // Both probes answer false for the whole test case, so the theme answer is fixed and does not
    // come from the environment.
    void initTestCase() {
        setThemeProbes({[] { return false; }, [] { return false; }});
    }
    void pixels_data();
    void pixels();
    void checkedRowsFollowTheMouse_data();
    void checkedRowsFollowTheMouse();
    void checkedHoverFlatIsKeptPressed();
    void softGreyRewritesForeColor();
    void unknownStyleLeavesTheClearedWindow();
};

// Three parallel lists: the pixel at points[i] must equal colours[i].
void TestStyles::pixels_data() {
    QTest::addColumn<QStringList>("props");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<quint32>>("colours");
    const Color light = systemColor(syscolor::Light), dark = systemColor(syscolor::DarkShadow);
    const Color hi = systemColor(syscolor::ButtonHighlight);
    const Color shadow = systemColor(syscolor::ButtonShadow);
    const Color grey = systemColor(syscolor::GrayText);
    const Color work = systemColor(syscolor::AppWorkspace);
    const QString focused = "hasFocus=True", active = "parentActive=True";

    auto row = [](const char* name, QStringList props, QList<QPoint> points,
                  QList<quint32> colours) { QTest::newRow(name) << props << points << colours; };
    // Classic styles.
    row("Standard normal", {"ButtonStyle=Standard"}, {{0, 0}, {39, 19}, {1, 1}, {38, 18}, {20, 10}},
        {light, dark, hi, shadow, face});
    row("Standard down", {"ButtonStyle=Standard", "state=Down"}, {{0, 0}, {1, 1}, {20, 10}},
        {0x000000, 0x99A8AC, face});
    // Focus plus an active parent gives a black outer frame and an inner line in the workspace
    // colour. (4,4) is the face XOR white while (5,4) stays plain face, so the focus mark does not
    // cover every pixel of its row.
    row("Standard default-button look", {"ButtonStyle=Standard", focused, active},
        {{0, 0}, {39, 19}, {38, 10}, {20, 18}, {1, 1}, {4, 4}, {5, 4}},
        {0x000000, 0x000000, work, work, hi, face ^ 0xFFFFFF, face});
    // Focus without an active parent still draws the black frame, but leaves (4,4) as plain face.
    row("Standard focus without active window", {"ButtonStyle=Standard", focused}, {{0, 0}, {4, 4}},
        {0x000000, face});
    row("Standard disabled", {"ButtonStyle=Standard", "Enabled=False"}, {{0, 0}, {20, 10}},
        {light, face});
    // Checked swaps the edges, with shadow at the top-left and highlight at the bottom-right, and
    // lightens the fill by 0.02.
    row("Standard checked", {"ButtonStyle=Standard", "Mode=Check", "Value=True"},
        {{0, 0}, {39, 19}, {20, 10}}, {shadow, hi, S(face, 0.02f)});
    row("Standard checked focused", {"ButtonStyle=Standard", "Mode=Check", "Value=True", focused},
        {{4, 4}, {36, 16}, {5, 5}}, {work, work, S(face, 0.02f)});
    row("Flat normal", {"ButtonStyle=Flat"}, {{0, 0}, {39, 19}, {1, 1}}, {hi, shadow, face});
    row("Flat down", {"ButtonStyle=Flat", "state=Down"}, {{0, 0}, {39, 19}, {0, 19}},
        {grey, 0xFFFFFF, grey});
    row("Flat focused", {"ButtonStyle=Flat", focused, active}, {{3, 3}, {0, 0}},
        {face ^ 0xFFFFFF, hi});
    // HoverFlat at rest has no edge: even the corners are face.
    row("HoverFlat normal", {"ButtonStyle=HoverFlat"}, {{0, 0}, {39, 19}}, {face, face});
    row("HoverFlat hot", {"ButtonStyle=HoverFlat", "state=Hot"}, {{0, 0}, {39, 19}}, {hi, shadow});
    // Disabled overrides Hot: no edge appears.
    row("HoverFlat disabled", {"ButtonStyle=HoverFlat", "Enabled=False", "state=Hot"},
        {{0, 0}, {20, 10}}, {face, face});
    row("HoverRaised hot", {"ButtonStyle=HoverRaised", "state=Hot"}, {{0, 0}, {1, 1}}, {light, hi});
    row("HoverRaised down", {"ButtonStyle=HoverRaised", "state=Down"}, {{0, 0}, {1, 1}},
        {shadow, dark});

    // Rounded gradient.
    const Color rg = faceOf("RoundedGradient");
    // The left edge pixel is the frame colour and the corner (1,1) is that frame shifted by 0.3.
    // The lower rows darken the face (-0.09 at row 18, -0.05 at row 17), and the left inner column
    // averages white with the face.
    row("RoundedGradient normal", {"ButtonStyle=RoundedGradient"},
        {{0, 5}, {1, 1}, {20, 18}, {20, 17}, {38, 10}, {1, 10}},
        {0x743C00, S(0x743C00, 0.3f), S(rg, -0.09f), S(rg, -0.05f), S(rg, -0.08f),
         avg(0xFFFFFF, rg)});
    row("RoundedGradient Olive frame", {"ButtonStyle=RoundedGradient", "ColorScheme=Olive"},
        {{0, 5}, {39, 19}}, {makeColor(55, 98, 6), makeColor(55, 98, 6)});
    const Color silver = faceOf("RoundedGradient", "Silver");
    row("RoundedGradient Silver", {"ButtonStyle=RoundedGradient", "ColorScheme=Silver"},
        {{0, 5}, {38, 10}, {1, 10}, {20, 0}}, {0x743C00, 0xFFFFFF, 0xFFFFFF, 0x743C00});
    row("RoundedGradient Silver down",
        {"ButtonStyle=RoundedGradient", "ColorScheme=Silver", "state=Down"},
        {{1, 10}, {20, 1}, {20, 18}}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
    Q_UNUSED(silver);
    row("RoundedGradient hot", {"ButtonStyle=RoundedGradient", "state=Hot"},
        {{20, 1}, {20, 2}, {1, 10}, {2, 10}, {20, 18}, {20, 17}, {0, 5}},
        {0xCFF0FF, 0x89D8FD, 0x49BDF9, 0x7AD2FC, 0x0097E5, 0x30B3F8, 0x743C00});
    row("RoundedGradient down", {"ButtonStyle=RoundedGradient", "state=Down"},
        {{20, 1}, {20, 2}, {20, 10}, {20, 18}, {38, 10}},
        {S(rg, -0.16f), S(rg, -0.1f), S(rg, -0.05f), S(rg, 0.01f), S(rg, 0.04f)});
    row("RoundedGradient focus ring", {"ButtonStyle=RoundedGradient", focused, active},
        {{20, 2}, {20, 1}, {1, 10}, {38, 10}, {2, 10}, {20, 18}},
        {0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xE6AF8E, 0xF4D1B8, 0xEE8269});
    row("RoundedGradient Olive focus ring",
        {"ButtonStyle=RoundedGradient", "ColorScheme=Olive", "isDefault=True", active},
        {{20, 2}, {20, 18}}, {0x8FD1C2, 0x66A7A8});
    row("RoundedGradient disabled", {"ButtonStyle=RoundedGradient", "Enabled=False"},
        {{0, 5}, {1, 1}, {20, 10}}, {S(rg, -0.1f), S(rg, -0.1f), avg(face, S(rg, 0.1f))});
    // A scheme number with no known colours leaves both the frame and the fill at face.
    row("RoundedGradient unknown scheme", {"ButtonStyle=RoundedGradient", "ColorScheme=7"},
        {{0, 5}, {20, 10}}, {face, face});

    // Shaded panel.
    const Color sp = faceOf("ShadedPanel");
    row("ShadedPanel normal", {"ButtonStyle=ShadedPanel"}, {{0, 5}, {1, 5}, {1, 1}},
        {0x707070, 0xFFFFFF, 0xBE965F});
    row("ShadedPanel hot", {"ButtonStyle=ShadedPanel", "state=Hot"}, {{0, 5}, {1, 5}, {38, 1}},
        {0xA77532, 0xFFFFFF, 0xBE965F});
    row("ShadedPanel down", {"ButtonStyle=ShadedPanel", "state=Down"},
        {{0, 5}, {20, 1}, {20, 2}, {20, 3}}, {0x5C411D, 0xB39C71, 0xD6C6A9, 0xECD9B9});
    row("ShadedPanel focused", {"ButtonStyle=ShadedPanel", focused, active},
        {{0, 5}, {1, 5}, {1, 1}}, {0xA77532, 0xFBD848, 0xBE965F});
    row("ShadedPanel disabled", {"ButtonStyle=ShadedPanel", "Enabled=False"},
        {{0, 5}, {1, 5}, {1, 1}, {20, 10}},
        {S(sp, -0.25f), S(sp, 0.25f), S(sp, -0.03f), S(sp, 0.03f)});

    // Toolbar.
    row("Toolbar normal shows the back colour", {"ButtonStyle=Toolbar"}, {{0, 0}, {20, 10}},
        {face, face});
    // Toolbar hot and down share the frame colour and differ only in fill: +0.03 against -0.08 on
    // the same base.
    row("Toolbar hot", {"ButtonStyle=Toolbar", "state=Hot"}, {{0, 0}, {20, 10}},
        {0xC56A31, S(0xEED2C1, 0.03f)});
    row("Toolbar down", {"ButtonStyle=Toolbar", "state=Down"}, {{0, 0}, {20, 10}},
        {0xC56A31, S(0xEED2C1, -0.08f)});
    row("Toolbar Olive hot", {"ButtonStyle=Toolbar", "ColorScheme=Olive", "state=Hot"},
        {{0, 0}, {20, 10}}, {0x70A093, S(0xBAD6D4, 0.03f)});
    // The Custom scheme derives both colours from the back colour: the frame shifted by -0.12 and
    // the fill by +0.03.
    row("Toolbar Custom hot",
        {"ButtonStyle=Toolbar", "ColorScheme=Custom", "BackColor=0x808080", "state=Hot"},
        {{0, 0}, {20, 10}}, {S(0x808080, -0.12f), S(0x808080, 0.03f)});

    // Warm glow, soft grey, light blue.
    row("WarmGlow hot", {"ButtonStyle=WarmGlow", "state=Hot"}, {{0, 0}, {20, 1}},
        {0x800000, makeColor(0xFF, 0xF4 + (0xD0 - 0xF4) * 1 / 19, 0xCC + (0x91 - 0xCC) * 1 / 19)});
    // The lower gradient runs over 11 rows from row 10, so the last visible row is 9/10 of it.
    row("WarmGlow normal has no frame", {"ButtonStyle=WarmGlow"}, {{20, 10}, {20, 19}, {0, 0}},
        {faceOf("WarmGlow"), makeColor(202 - 34, 225 - 34, 252 - 34),
         avg(0xFFFFFF, S(faceOf("WarmGlow"), 0.08f))});
    row("SoftGrey hot", {"ButtonStyle=SoftGrey", "state=Hot"}, {{0, 5}, {1, 1}, {20, 18}},
        {0xC3CECE, S(0xC9D4D4, -0.05f), 0xC6D2D7});
    row("SoftGrey down", {"ButtonStyle=SoftGrey", "state=Down"}, {{0, 5}, {1, 1}, {20, 10}},
        {0x929D9D, S(0xABB4B5, -0.2f), 0xDDE4E5});
    row("SoftGrey checked", {"ButtonStyle=SoftGrey", "Mode=Check", "Value=True"},
        {{0, 5}, {1, 1}, {20, 10}}, {0xAF987A, S(0xC1B3A0, -0.2f), 0xFEFEFE});
    // With mouseDown set, the checked button shows the pressed colours of SoftGrey down instead of
    // its checked colours.
    row("SoftGrey checked while pressed",
        {"ButtonStyle=SoftGrey", "Mode=Check", "Value=True", "mouseDown=True"}, {{0, 5}, {20, 10}},
        {0x929D9D, 0xDDE4E5});
    row("LightBlue hot", {"ButtonStyle=LightBlue", "state=Hot"}, {{0, 5}, {1, 5}, {1, 1}},
        {0xCA9E61, 0xFFFFFF, S(0xCA9E61, 0.3f)});
    // Integer division again: 176 + 43/17 = 178, 222 + 19/17 = 223, 241 + 8/17 = 241.
    row("LightBlue down", {"ButtonStyle=LightBlue", "state=Down"}, {{0, 5}, {2, 2}},
        {0xCA9E61, makeColor(0xB0 + 43 / 17, 0xDE + 19 / 17, 0xF1 + 8 / 17)});
    row("LightBlue disabled", {"ButtonStyle=LightBlue", "Enabled=False", "state=Hot"},
        {{0, 5}, {1, 1}}, {face, face});

    // Two bands: the top band ends on row 6, the bottom band starts on row 7 (20 / 2.7).
    const Color tb = faceOf("TwoBand");
    // Worked value for (20,18): 8 * 11 / 12 = 88 / 12 = 7, giving 0xB4, 0xD8, 0xFF.
    row("TwoBand normal", {"ButtonStyle=TwoBand"}, {{0, 5}, {20, 7}, {20, 18}},
        {S(tb, -0.34f), tb, makeColor(0xAD + 8 * 11 / 12, 0xD1 + 8 * 11 / 12, 0xFF)});
    row("TwoBand hot", {"ButtonStyle=TwoBand", "state=Hot"}, {{20, 6}, {20, 7}, {0, 5}},
        {0xACEAFF, 0x67D7FF, S(tb, -0.34f)});
    row("TwoBand down", {"ButtonStyle=TwoBand", "state=Down"}, {{20, 6}, {20, 7}},
        {0x51AFFF, 0x468FFF});

    // Half gloss.
    const Color hg = faceOf("HalfGloss");
    row("HalfGloss normal", {"ButtonStyle=HalfGloss"}, {{0, 5}, {1, 5}, {20, 19}, {1, 1}, {20, 12}},
        {S(hg, -0.2f), 0xFFFFFF, S(hg, -0.25f), S(hg, 0.05f), hg});
    row("HalfGloss down", {"ButtonStyle=HalfGloss", "state=Down"}, {{0, 5}, {20, 19}, {1, 1}},
        {S(hg, -0.23f), S(hg, -0.4f), S(hg, 0.05f)});
    // When disabled, a Down state is drawn with the normal colours.
    row("HalfGloss disabled stays normal", {"ButtonStyle=HalfGloss", "Enabled=False", "state=Down"},
        {{0, 5}, {20, 19}}, {S(hg, -0.2f), S(hg, -0.25f)});

    // Top band: row 5 keeps the underlying fill.
    const Color tp = faceOf("TopBand");
    row("TopBand normal", {"ButtonStyle=TopBand"}, {{20, 5}, {0, 10}, {1, 1}, {20, 0}},
        {S(tp, -0.03f), S(tp, -0.33f), S(tp, -0.36f), S(tp, -0.33f)});
    row("TopBand hot", {"ButtonStyle=TopBand", "state=Hot"}, {{20, 5}, {0, 10}},
        {S(tp, -0.03f), S(tp, -0.28f)});
    row("TopBand down", {"ButtonStyle=TopBand", "state=Down"}, {{0, 10}, {20, 6}},
        {S(tp, -0.36f), S(tp, -0.08f)});
    // Disabled TopBand uses its own shifts: -0.2 for the edge and -0.23 for the corner, against
    // -0.33 and -0.36 when enabled.
    row("TopBand disabled", {"ButtonStyle=TopBand", "Enabled=False"}, {{20, 5}, {0, 10}, {1, 1}},
        {tp, S(tp, -0.2f), S(tp, -0.23f)});
}

// On a mismatch, the message gives the point and both colours as six hex digits.
void TestStyles::pixels() {
    QFETCH(QStringList, props);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<quint32>, colours);
    Rendered r;
    render(r, props);
    QCOMPARE(r.surface.size(), QSize(W, H));
    for (int i = 0; i < points.size(); ++i) {
        const QPoint p = points[i];
        const Color got = fromRgb(r.surface.pixel(p));
        QVERIFY2(got == colours[i], qPrintable(QStringLiteral("(%1,%2): got %3, want %4")
                                                   .arg(p.x())
                                                   .arg(p.y())
                                                   .arg(got, 6, 16, QLatin1Char('0'))
                                                   .arg(colours[i], 6, 16, QLatin1Char('0'))));
    }
}

// For each style, the colour at one point of a checked button with the mouse away and under it.
// WarmGlow's frame pixel is the same in both.
void TestStyles::checkedRowsFollowTheMouse_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<quint32>("outside");
    QTest::addColumn<quint32>("inside");
    QTest::newRow("WarmGlow") << "WarmGlow" << QPoint(20, 0) << 0x800000u << 0x800000u;
    QTest::newRow("TwoBand") << "TwoBand" << QPoint(20, 7) << 0x3FABFFu << 0x468FFFu;
    QTest::newRow("Toolbar") << "Toolbar" << QPoint(20, 10) << S(0xEED2C1, -0.05f)
                             << S(0xEED2C1, -0.01f);
}

void TestStyles::checkedRowsFollowTheMouse() {
    QFETCH(QString, style);
    QFETCH(QPoint, at);
    QFETCH(quint32, outside);
    QFETCH(quint32, inside);
    // down is drawn only for styles whose hovered checked look equals the pressed look.
    Rendered away, over, down;
    const QStringList checked{"ButtonStyle=" + style, "Mode=Check", "Value=True"};
    render(away, checked);
    render(over, checked + QStringList{"mouseInside=True"});
    QCOMPARE(fromRgb(away.surface.pixel(at)), outside);
    QCOMPARE(fromRgb(over.surface.pixel(at)), inside);
    // The warm gradient of the checked look differs away from and under the mouse.
    QVERIFY(away.surface.pixel(20, 10) != over.surface.pixel(20, 10));
    if (style != QLatin1String("Toolbar")) { // under the mouse it is the pressed gradient
        render(down, {"ButtonStyle=" + style, "state=Down"});
        QCOMPARE(over.surface.pixel(20, 10), down.surface.pixel(20, 10));
    }
}

// The state is written as Normal, yet after drawing it reads Down. Centre and corner share the
// same lightened face, so no edge is drawn.
void TestStyles::checkedHoverFlatIsKeptPressed() {
    Rendered r;
    render(r, {"ButtonStyle=HoverFlat", "Mode=Check", "Value=True", "state=Normal"});
    QCOMPARE(r.model.state, ButtonState::Down);
    QCOMPARE(fromRgb(r.surface.pixel(20, 10)), S(face, 0.02f));
    QCOMPARE(fromRgb(r.surface.pixel(0, 0)), S(face, 0.02f)); // no edge
}

// SoftGrey sets the fore colour itself: white when Down, the system button-text colour when Hot.
// The written 0x0000FF is replaced in both.
void TestStyles::softGreyRewritesForeColor() {
    Rendered down, normal;
    render(down, {"ButtonStyle=SoftGrey", "ForeColor=0x0000FF", "state=Down"});
    QCOMPARE(down.model.foreColor(), 0xFFFFFFu);
    render(normal, {"ButtonStyle=SoftGrey", "ForeColor=0x0000FF", "state=Hot"});
    QCOMPARE(normal.model.foreColor(), systemColor(syscolor::ButtonText));
}

// The later assignment of style 42 overrides Flat, and every sampled pixel stays the button face.
void TestStyles::unknownStyleLeavesTheClearedWindow() {
    Rendered r;
    render(r, {"ButtonStyle=Flat", "ButtonStyle=42"});
    for (QPoint p : {QPoint(0, 0), QPoint(20, 10), QPoint(39, 19)})
        QCOMPARE(fromRgb(r.surface.pixel(p)), face);
}

QTEST_MAIN(TestStyles)
#include "test_styles.moc"
