/*
 * Tests the renderer apart from the widget. It covers how the SystemTheme style treats the two
 * theme probes, and the window region each style cuts at its corners. It also checks that
 * drawButton resizes the surface to the client size. Finally it runs the mxbutton-render
 * command-line tool as a child process and checks the image it writes and how it rejects an
 * unknown property. Test probes count how often each is called, and cleanup puts the default
 * probes back after every test.
 */
#include "button/ButtonColors.h"
#include "button/ButtonPropertyText.h"
#include "button/ButtonRenderer.h"
#include "button/ui/WidgetStyleBevel.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace mx;

namespace {

// How many times each theme probe was called during one test.
struct Counting {
    int library = 0;
    int themed = 0;
};

// The first lambda answers the library probe and the second the themed probe, each with a fixed
// value. Both capture c by reference, so c must outlive any drawing done before cleanup restores
// the defaults.
void useProbes(Counting& c, bool library, bool themed) {
    setThemeProbes({[&c, library] {
                        ++c.library;
                        return library;
                    },
                    [&c, themed] {
                        ++c.themed;
                        return themed;
                    }});
}

// The rebuild hook stores buildRegion's result in the model, so property writes that rebuild the
// region keep windowRegion current. The caption is cleared so no text lands in the sampled pixels.
// A failing QVERIFY returns only from this helper; the failure is still recorded.
void setUp(ButtonModel& m, int w, int h, const QStringList& props) {
    m.onRebuildRegion = [&m] { m.windowRegion = buildRegion(m); };
    m.setClientSize(w, h);
    m.setCaption(QString());
    for (const QString& a : props)
        QVERIFY(applyButtonPropertyAssignment(m, a));
}

} // namespace

class TestRender : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installWidgetStyleBevel(); }
    // Runs after every test, so counting lambdas that refer to a finished test's locals are never
    // called again.
    void cleanup() { setThemeProbes(defaultThemeProbes()); }
    void systemThemeFallsBackForGood();
    void themedPathAsksOnceAndKeepsTheStyle();
    void regionByStyle_data();
    void regionByStyle();
    void surfaceFollowsTheClientSize();
    void renderToolWritesTransparentCorners();
    void renderToolRejectsUnknownProperty();
};

// With the library present but themed drawing refused, SystemTheme turns into RoundedGradient for
// good. The Olive scheme written earlier gives way to Blue with its back colour, and the frame
// pixel and the cut corner follow.
void TestRender::systemThemeFallsBackForGood() {
    Counting asked;
    useProbes(asked, true, false);
    ButtonModel m;
    QImage surface;
    setUp(m, 40, 20, {"ButtonStyle=SystemTheme", "ColorScheme=Olive"});
    drawButton(m, surface);
    QCOMPARE(m.buttonStyle(), ButtonStyle::RoundedGradient);
    QCOMPARE(m.colorScheme(), ColorScheme::Blue);
    QCOMPARE(m.backColor(), 0xE7EBECu);
    QCOMPARE(fromRgb(surface.pixel(0, 5)), 0x743C00u);
    QVERIFY(!m.windowRegion.contains(QPoint(0, 0)));
    // A second draw asks neither probe again: each count stays at one.
    drawButton(m, surface);
    QCOMPARE(asked.library, 1);
    QCOMPARE(asked.themed, 1);

    // Without the library the application is never asked.
    Counting noLibrary;
    useProbes(noLibrary, false, true);
    ButtonModel n;
    setUp(n, 40, 20, {"ButtonStyle=SystemTheme"});
    drawButton(n, surface);
    QCOMPARE(n.buttonStyle(), ButtonStyle::RoundedGradient);
    QCOMPARE(noLibrary.themed, 0);
}

// With both probes true, the style stays SystemTheme across three looks, each probe is asked once,
// and the region is the full 60 x 24 rectangle with no corner cut.
void TestRender::themedPathAsksOnceAndKeepsTheStyle() {
    Counting asked;
    useProbes(asked, true, true);
    ButtonModel m;
    QImage surface;
    setUp(m, 60, 24, {"ButtonStyle=SystemTheme", "Caption=Themed"});
    for (ButtonState look : {ButtonState::Normal, ButtonState::Hot, ButtonState::Down}) {
        m.state = look;
        drawButton(m, surface);
    }
    QCOMPARE(m.buttonStyle(), ButtonStyle::SystemTheme);
    QCOMPARE(asked.library, 1);
    QCOMPARE(asked.themed, 1);
    QCOMPARE(m.windowRegion, QRegion(0, 0, 60, 24));
    // The style drew a face: not every pixel is the cleared button face.
    const QRgb cleared = toRgb(systemColor(syscolor::ButtonFace));
    int drawn = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            drawn += surface.pixel(x, y) != cleared;
    QVERIFY(drawn > 0);
    // The caption keeps 4 pixels from every edge in this style.
    QVERIFY(m.captionRect.left >= 4 && m.captionRect.top >= 4);
    QVERIFY(m.captionRect.right <= 56 && m.captionRect.bottom <= 20);
}

void TestRender::regionByStyle_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("cut"); // pixels cut along the top row at each corner
    QTest::newRow("Standard") << "Standard" << 0;
    QTest::newRow("Toolbar") << "Toolbar" << 0;
    QTest::newRow("TwoBand") << "TwoBand" << 0;
    QTest::newRow("RoundedGradient") << "RoundedGradient" << 1;
    QTest::newRow("ShadedPanel") << "ShadedPanel" << 1;
    QTest::newRow("LightBlue") << "LightBlue" << 1;
    QTest::newRow("HalfGloss") << "HalfGloss" << 1;
    QTest::newRow("SoftGrey") << "SoftGrey" << 2;
    QTest::newRow("TopBand") << "TopBand" << 2;
}

void TestRender::regionByStyle() {
    QFETCH(QString, style);
    QFETCH(int, cut);
    ButtonModel m;
    setUp(m, 30, 16, {"ButtonStyle=" + style});
    const QRegion r = buildRegion(m);
    QCOMPARE(r.boundingRect(), QRect(0, 0, 30, 16));
    // Checks the first three pixels of the top row from the left and of the bottom row from the
    // right. With cut 2, (0,0) and (1,0) are outside and (2,0) is inside; (29,15) and (28,15) are
    // outside and (27,15) is inside.
    for (int x = 0; x < 3; ++x) {
        QCOMPARE(r.contains(QPoint(x, 0)), x >= cut);
        QCOMPARE(r.contains(QPoint(29 - x, 15)), x >= cut);
    }
    // (1,1) is inside for every style listed, including those with a cut of 2.
    QVERIFY(r.contains(QPoint(1, 1)));
    QCOMPARE(m.windowRegion, r); // writing the style rebuilt the window's region
}

void TestRender::surfaceFollowsTheClientSize() {
    ButtonModel m;
    // The surface starts at 5 x 5; drawButton must replace it with one of the client size.
    QImage surface(5, 5, QImage::Format_RGB32);
    setUp(m, 33, 17, {"ButtonStyle=Flat"});
    drawButton(m, surface);
    QCOMPARE(surface.size(), QSize(33, 17));
    QCOMPARE(m.buttonRect, (Rect{0, 0, 33, 17}));
    m.setClientSize(50, 30);
    drawButton(m, surface);
    QCOMPARE(surface.size(), QSize(50, 30));
    // After growing to 50 x 30, the new bottom-right pixel (49,29) carries Flat's shadow edge, so
    // the frame was drawn at the new size.
    QCOMPARE(fromRgb(surface.pixel(49, 29)), systemColor(syscolor::ButtonShadow));
}

// toolBuilt tells a missing tool apart from a failed run; exitCode stays -1 until the process has
// been run.
struct RenderRun {
    bool toolBuilt = false;
    bool finished = false;
    int exitCode = -1;
    QByteArray errorOutput;
};

// Runs the built render tool to the end.
RenderRun runRenderTool(const QStringList& arguments) {
    // The tool path comes from the binary directory given by the environment.
    const QString tool = qEnvironmentVariable("ORVALIN_BINARY_DIR") + "/bin/mxbutton-render";
    RenderRun run;
    if (!QFile::exists(tool))
        return run;
    QProcess process;
    process.start(tool, arguments);
    run.toolBuilt = true;
    // Waits at most 30 seconds; if the process has not ended by then, finished is false, but the
    // exit code and stderr are still read.
    run.finished = process.waitForFinished(30000);
    run.exitCode = process.exitCode();
    run.errorOutput = process.readAllStandardError();
    return run;
}

void TestRender::renderToolWritesTransparentCorners() {
    QTemporaryDir dir;
    const QString out = dir.filePath("b.png");
    // An empty Caption= keeps text out of the corner pixels being checked.
    const RenderRun run = runRenderTool({"--width", "48", "--height", "22", "--look", "hot",
                                         "ButtonStyle=SoftGrey", "Caption=", "--out", out});
    if (!run.toolBuilt)
        QSKIP("mxbutton-render is not built");
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QImage image(out);
    QCOMPARE(image.size(), QSize(48, 22));
    QVERIFY(image.hasAlphaChannel());
    // SoftGrey cuts two pixels along the top row, so these corners are fully transparent and (2,0)
    // is the first opaque pixel.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(1, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(2, 0)), 255);
    // The same frame and corner colours are expected for SoftGrey hot in the style pixel tests.
    QCOMPARE(fromRgb(image.pixel(2, 0)), 0xC3CECEu); // hot soft-grey frame
    QCOMPARE(fromRgb(image.pixel(1, 1)), shiftColor(0xC9D4D4, -0.05f));
}

void TestRender::renderToolRejectsUnknownProperty() {
    QTemporaryDir dir;
    const QString out = dir.filePath("b.png");
    const RenderRun run =
        runRenderTool({"--width", "48", "--height", "22", "NoSuchThing=1", "--out", out});
    if (!run.toolBuilt)
        QSKIP("mxbutton-render is not built");
    QVERIFY(run.finished);
    // Rejection means a nonzero exit, no image file and the offending name in the error output.
    QVERIFY(run.exitCode != 0);
    QVERIFY(!QFile::exists(out));
    QVERIFY(run.errorOutput.contains("NoSuchThing"));
}

QTEST_MAIN(TestRender)
#include "test_render.moc"
