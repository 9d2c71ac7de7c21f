/*
 * Draws the same button two ways and checks that they match. One widget redraws through its redraw
 * cache and a second model is drawn from scratch by drawButton after every step. A scripted list
 * of look changes and property writes is applied to both, and the surfaces and the derived model
 * fields must match after each step. The hover test shows a real window and moves the mouse on and
 * off the button. It then checks the cache's hit and miss counters, and how many drawings the
 * cache holds before and after a property write.
 */
#include "button/ButtonPropertiesMainWindow.h"
#include "button/ButtonRenderer.h"
#include "button/ui/mxbutton.h"

#include <QtTest>

#include <functional>

using mx::ButtonState;

namespace {

// One step applied to both buttons: a look change or a property write.
using Step = std::function<void(ButtonModel&)>;

// Builds a Step that writes the four look fields straight onto the model rather than through
// setters. The defaults give no focus, an active parent window and the mouse outside.
Step look(ButtonState s, bool focus = false, bool active = true, bool inside = false) {
    return [=](ButtonModel& m) {
        m.state = s;
        m.hasFocus = focus;
        m.parentActive = active;
        m.mouseInside = inside;
    };
}

} // namespace

class TestRedrawCache : public QObject {
    Q_OBJECT
private slots:
    void cachedDrawingIsPixelIdentical_data();
    void cachedDrawingIsPixelIdentical();
    void hoverIsServedFromTheCache();
};

void TestRedrawCache::cachedDrawingIsPixelIdentical_data() {
    QTest::addColumn<int>("style");
    // The bound is inclusive, so this makes 15 rows, numbered 0 to 14.
    for (int style = 0; style <= 14; ++style) // 14: an unknown style
        QTest::newRow(qPrintable(QString::number(style))) << style;
}

// The widget redraws through its cache; the reference draws every time from scratch. Looks
// come back again and again between property writes, and every drawing must be the same.
void TestRedrawCache::cachedDrawingIsPixelIdentical() {
    QFETCH(int, style);
    mxbutton cached;
    mxbutton reference;
    QImage referenceSurface;
    // Both widgets get identical size and properties, so any later difference can only come from
    // how each one is drawn.
    for (mxbutton* b : {&cached, &reference}) {
        b->resize(134, 146);
        b->readProperties(ButtonPropertyBag());
        b->model().setButtonStyle(mx::ButtonStyle(style));
        b->model().setCaption(QStringLiteral("&Cache"));
        b->model().setPictureNormal(mainWindowButtonPicture(1, ButtonState::Normal));
        b->model().setPictureHot(mainWindowButtonPicture(1, ButtonState::Hot));
    }
    // Normal and Hot come back after each property write. The cached widget can reuse a drawing
    // between writes, but each write must produce a fresh one.
    const QList<Step> steps{
        look(ButtonState::Normal),
        look(ButtonState::Hot, false, true, true),
        look(ButtonState::Down, true, true, true),
        look(ButtonState::Hot, true, true, true),
        look(ButtonState::Normal),
        [](ButtonModel& m) { m.setBackColor(0x3080C0); },
        look(ButtonState::Hot, false, true, true),
        look(ButtonState::Normal),
        [](ButtonModel& m) { m.setPictureOpacity(128); },
        look(ButtonState::Hot, false, true, true),
        [](ButtonModel& m) { m.setMode(mx::Mode::Check); },
        [](ButtonModel& m) { m.setValue(true); },
        look(ButtonState::Hot, false, true, true),
        look(ButtonState::Normal, false, false),
        [](ButtonModel& m) { m.setEnabled(false); },
        look(ButtonState::Normal),
        [](ButtonModel& m) { m.setCaption(QStringLiteral("Other")); },
        look(ButtonState::Normal),
        look(ButtonState::Hot, false, true, true),
    };
    // Step index, used only to label which step failed.
    int step = 0;
    for (const Step& apply : steps) {
        apply(cached.model());
        apply(reference.model());
        // Only the cached widget goes through redraw(). The reference model is drawn directly into
        // a separate image, so it never touches its widget's cache.
        cached.redraw();
        drawButton(reference.model(), referenceSurface);
        const QString where = QStringLiteral("step %1").arg(step++);
        QVERIFY2(cached.surface() == referenceSurface, qPrintable(where));
        // Besides the pixels, the fields the drawing derives must also match after a cache hit:
        // state, caption and picture rectangles, fore colour and window region.
        QVERIFY2(cached.model().state == reference.model().state, qPrintable(where));
        QVERIFY2(cached.model().captionRect == reference.model().captionRect, qPrintable(where));
        QVERIFY2(cached.model().pictureRect == reference.model().pictureRect, qPrintable(where));
        QVERIFY2(cached.model().foreColor() == reference.model().foreColor(), qPrintable(where));
        QVERIFY2(cached.model().windowRegion == reference.model().windowRegion, qPrintable(where));
    }
    // Requires at least one hit, so the comparisons above really exercised drawings served from
    // the cache.
    QVERIFY(cached.redrawCache().hits() > 0);
}

void TestRedrawCache::hoverIsServedFromTheCache() {
    QWidget form;
    form.resize(300, 200);
    // The button is parented to the form, and the form deletes it.
    auto* b = new mxbutton(&form);
    const ButtonPropertyBag bag = mainWindowButtonProperties().bag(QStringLiteral("mxbutton2"));
    b->setGeometry(QRect(QPoint(10, 10), mxbutton::sizeFromExtent(bag)));
    b->readProperties(bag);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // One hover moves onto the button at (60,60) and then off to the form's far corner, giving one
    // Hot and one Normal redraw.
    auto hover = [&] {
        QTest::mouseMove(b, QPoint(60, 60));
        QTest::mouseMove(&form, QPoint(290, 190));
    };
    // Starting with the mouse outside gives the first hover a known starting look.
    QTest::mouseMove(&form, QPoint(290, 190));
    hover(); // draws Hot, and Normal for the active window
    // The counters after the first hover are the baseline, since that hover may have drawn both
    // looks anew.
    const int hits = b->redrawCache().hits();
    const int misses = b->redrawCache().misses();
    hover();
    hover();
    // Each later hover costs two redraws, both served from what was drawn before.
    QCOMPARE(b->redrawCache().misses(), misses);
    // Two more hovers of two redraws each give 2 x 2 = 4 hits and no new misses.
    QCOMPARE(b->redrawCache().hits(), hits + 4);
    // A property write is drawn anew, and the drawings made before it are let go.
    QVERIFY(b->redrawCache().size() >= 2);
    // The write redraws at once: exactly one miss, after which the cache holds only that new
    // drawing.
    b->model().setPictureOpacity(100);
    QCOMPARE(b->redrawCache().misses(), misses + 1);
    QCOMPARE(b->redrawCache().size(), size_t(1));
}

QTEST_MAIN(TestRedrawCache)
#include "test_redrawcache.moc"
