/*
 * Table-driven checks of the button colour helpers. They cover translating OLE colour values,
 * shiftColor's step for each amount and its clamping, averageColor's rounding, and replacing the
 * theme probes. Colours are packed with red in the low byte, as the clamping row 0x10F005 shows.
 */
#include "button/ButtonColors.h"

#include <QtTest>

using namespace mx;

class TestColors : public QObject {
    Q_OBJECT
private slots:
    void translatesColours_data();
    void translatesColours();
    void shiftColorAmounts_data();
    void shiftColorAmounts();
    void shiftColorClampsAndInvalid();
    void averagesColours_data();
    void averagesColours();
    void themeProbesAreReplaceable();
};

void TestColors::translatesColours_data() {
    QTest::addColumn<quint32>("ole");
    QTest::addColumn<quint32>("expected");
    // Rows with a zero high byte pass through unchanged. 0x80 with an index picks a system colour.
    // An index past the table, extra bits or a palette value gives 0xFFFFFFFF, which maps to
    // itself.
    QTest::newRow("literal") << 0x00743C00u << 0x743C00u;
    QTest::newRow("button face") << 0x8000000Fu << 0xC8D0D4u;
    QTest::newRow("button text") << 0x80000012u << 0x000000u;
    QTest::newRow("grey text") << 0x80000011u << 0x808080u;
    QTest::newRow("app workspace") << 0x8000000Cu << 0x808080u;
    QTest::newRow("system index past the table") << 0x80000040u << 0xFFFFFFFFu;
    QTest::newRow("malformed system colour") << 0x80010005u << 0xFFFFFFFFu;
    QTest::newRow("palette index") << 0x01000003u << 0xFFFFFFFFu;
    QTest::newRow("invalid stays invalid") << 0xFFFFFFFFu << 0xFFFFFFFFu;
}

void TestColors::translatesColours() {
    QFETCH(quint32, ole);
    QFETCH(quint32, expected);
    QCOMPARE(translateColor(ole), expected);
}

void TestColors::shiftColorAmounts_data() {
    QTest::addColumn<float>("f");
    QTest::addColumn<int>("d");
    // Each step in ds equals f times 255, rounded: 0.01 gives 2.55, rounded to 3; 0.1 gives 25.5,
    // rounded to 26; 0.4 gives 102.
    const float fs[] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f,
                        0.09f, 0.1f,  0.12f, 0.14f, 0.15f, 0.16f, 0.2f,  0.22f,
                        0.23f, 0.25f, 0.28f, 0.3f,  0.33f, 0.34f, 0.36f, 0.4f};
    const int ds[] = {3,  5,  8,  10, 13, 15, 18, 20, 23, 26, 31, 36,
                      38, 41, 51, 56, 59, 64, 71, 77, 84, 87, 92, 102};
    // Each amount gets a positive row and a negated row. The base colour (128, 120, 110) plus or
    // minus 102 stays between 8 and 230, so these rows never clamp.
    for (size_t i = 0; i < std::size(fs); ++i) {
        QTest::addRow("+%g", double(fs[i])) << fs[i] << ds[i];
        QTest::addRow("-%g", double(fs[i])) << -fs[i] << -ds[i];
    }
}

void TestColors::shiftColorAmounts() {
    QFETCH(float, f);
    QFETCH(int, d);
    const Color shifted = shiftColor(makeColor(128, 120, 110), f);
    QCOMPARE(redOf(shifted), 128 + d);
    QCOMPARE(greenOf(shifted), 120 + d);
    QCOMPARE(blueOf(shifted), 110 + d);
}

void TestColors::shiftColorClampsAndInvalid() {
    // Channels clamp at 0 and 255. For 0x10F005, red 5 + 26 = 31, green 240 + 26 clamps to 255,
    // and blue 16 + 26 = 42.
    QCOMPARE(shiftColor(0x000000, -0.1f), 0x000000u);
    QCOMPARE(shiftColor(0xFFFFFF, 0.1f), 0xFFFFFFu);
    QCOMPARE(shiftColor(0x808080, 0.1f), makeColor(154, 154, 154));
    QCOMPARE(shiftColor(0x10F005, 0.1f), makeColor(31, 255, 42));
    // An untranslatable colour works as white.
    QCOMPARE(shiftColor(kInvalidColor, -0.1f), makeColor(229, 229, 229));
}

void TestColors::averagesColours_data() {
    QTest::addColumn<quint32>("a");
    QTest::addColumn<quint32>("b");
    QTest::addColumn<quint32>("expected");
    // Halves round to even. 255 + 0 over 2 is 127.5, giving 128, while 253 gives 126.5, giving
    // 126. In the per-channel row, 1.5 becomes 2 and 200.5 becomes 200.
    QTest::newRow("white and black") << 0xFFFFFFu << 0x000000u << 0x808080u;
    QTest::newRow("253 and 0 rounds to even") << 0xFDFDFDu << 0x000000u << 0x7E7E7Eu;
    QTest::newRow("per channel") << makeColor(10, 3, 200) << makeColor(20, 0, 201)
                                 << makeColor(15, 2, 200);
    QTest::newRow("invalid works as white") << kInvalidColor << 0x000000u << 0x808080u;
}

void TestColors::averagesColours() {
    QFETCH(quint32, a);
    QFETCH(quint32, b);
    QFETCH(quint32, expected);
    QCOMPARE(averageColor(a, b), expected);
}

void TestColors::themeProbesAreReplaceable() {
    int libraryAsked = 0;
    // The counting lambda proves that probeThemeLibrary consults the first probe exactly once. The
    // defaults are restored afterwards so later checks see the real probes.
    setThemeProbes({[&] { return ++libraryAsked > 0; }, [] { return false; }});
    QVERIFY(probeThemeLibrary());
    QVERIFY(!probeAppThemed());
    QCOMPARE(libraryAsked, 1);
    setThemeProbes(defaultThemeProbes());
    QVERIFY(!probeThemeLibrary()); // no QApplication in this test
}

QTEST_GUILESS_MAIN(TestColors)
#include "test_colors.moc"
