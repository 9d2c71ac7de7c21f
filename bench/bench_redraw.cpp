// Cost of one full repaint of an mxbutton onto its software surface, and of a hover of the
// widget beside Qt's own push button rendered at the same size with an icon.
#include "button/ButtonModel.h"
#include "button/ButtonPropertiesMainWindow.h"
#include "button/ButtonRenderer.h"
#include "button/ui/mxbutton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

QImage tile(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0)); // the mask colour around the drawing
    for (int y = 4; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
    return image;
}

void prepare(ButtonModel& m, int w, int h) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    m.setFont(font);
    m.setClientSize(w, h);
    m.windowRegion = buildRegion(m);
}

void redrawLoop(benchmark::State& state, ButtonModel& m) {
    QImage surface;
    drawButton(m, surface);
    for (auto _ : state) {
        drawButton(m, surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
}

// The main window's large buttons: hover-flat, no caption, a 134 x 146 opaque picture per look.
void BM_HoverFlatPicture(benchmark::State& state) {
    const auto look = static_cast<mx::ButtonState>(state.range(0));
    ButtonModel m;
    prepare(m, 134, 146);
    m.setButtonStyle(mx::ButtonStyle::HoverFlat);
    m.setCaption(QString());
    m.setPictureEffectOnOver(mx::PictureEffect::None);
    m.setPictureEffectOnDown(mx::PictureEffect::None);
    m.setPictureNormal(mainWindowButtonPicture(2, mx::ButtonState::Normal));
    m.setPictureHot(mainWindowButtonPicture(2, mx::ButtonState::Hot));
    m.setPictureDown(mainWindowButtonPicture(2, mx::ButtonState::Down));
    m.state = look;
    state.SetLabel(look == mx::ButtonState::Normal ? "normal"
                   : look == mx::ButtonState::Hot  ? "hot"
                                                   : "down");
    redrawLoop(state, m);
}
BENCHMARK(BM_HoverFlatPicture)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A rounded-gradient button with a caption and a shadowed picture (four blends per redraw).
void BM_RoundedGradientCaptionShadow(benchmark::State& state) {
    ButtonModel m;
    prepare(m, 134, 146);
    m.setButtonStyle(mx::ButtonStyle::RoundedGradient);
    m.setCaption(QStringLiteral("&Update now"));
    m.setPictureAlign(mx::PictureAlign::AboveCaption);
    m.setPictureNormal(tile(64, 64));
    m.setPictureShadow(true);
    m.hasFocus = m.parentActive = true;
    redrawLoop(state, m);
}
BENCHMARK(BM_RoundedGradientCaptionShadow)->Unit(benchmark::kMicrosecond);

constexpr QSize kBigButton(134, 146);

// A hover as the main window's large button sees it: the look changes (Hot, then Normal), the
// control redraws, and the widget is painted into an image of its size.
void BM_MxButtonHoverRender(benchmark::State& state) {
    mxbutton button;
    ButtonPropertyBag bag = mainWindowButtonProperties().bag(QStringLiteral("mxbutton2"));
    button.resize(kBigButton);
    button.readProperties(bag);
    button.resize(kBigButton);
    QImage target(kBigButton, QImage::Format_ARGB32_Premultiplied);
    bool hot = false;
    for (auto _ : state) {
        hot = !hot;
        button.model().state = hot ? mx::ButtonState::Hot : mx::ButtonState::Normal;
        button.redraw();
        button.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_MxButtonHoverRender)->Unit(benchmark::kMicrosecond);

// Qt's own push button of the same size with the same picture as its icon.
void BM_QPushButtonRender(benchmark::State& state) {
    QPushButton button;
    button.resize(kBigButton);
    const QPixmap picture = QPixmap::fromImage(mainWindowButtonPicture(2, mx::ButtonState::Normal));
    button.setIcon(QIcon(picture));
    button.setIconSize(QSize(112, 122));
    QImage target(kBigButton, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        button.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_QPushButtonRender)->Unit(benchmark::kMicrosecond);

// From a mouse move onto the button (it turns Hot) to the repainted button on the window,
// then the same for the mouse leaving it; the time is per transition. Moves within the
// button afterwards must redraw nothing (counter redraws_moving_within).
void BM_MouseMoveToRepaint(benchmark::State& state) {
    QWidget window;
    window.resize(300, 200);
    auto* button = new mxbutton(&window);
    ButtonPropertyBag bag = mainWindowButtonProperties().bag(QStringLiteral("mxbutton2"));
    button->setGeometry(QRect(QPoint(10, 10), kBigButton));
    button->readProperties(bag);
    window.show();
    QApplication::processEvents();
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    button->installEventFilter(&counter);
    int redraws = 0;
    auto redraw = button->model().onRedraw;
    button->model().onRedraw = [&] {
        ++redraws;
        redraw();
    };
    auto move = [&](QPointF at) {
        QMouseEvent e(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(button, &e);
    };
    for (auto _ : state) {
        move({60, 60});
        QApplication::processEvents();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["paints_per_transition"] = double(paints) / (state.iterations() * 2);
    move({60, 60});
    QApplication::processEvents();
    const int before = redraws;
    for (int x = 20; x < 120; x += 10)
        move({double(x), 70});
    state.counters["redraws_moving_within"] = redraws - before;
}
BENCHMARK(BM_MouseMoveToRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
