// Cost of one full repaint of an mxbutton onto its software surface, and of a hover of the
// widget beside Qt's own push button rendered at the same size with an icon.
//
//   bench_redraw [GOOGLE-BENCHMARK OPTIONS]
//   bench_redraw --rounds=N      the hovers and the push button in N alternating rounds, one
//                                line per round: "round=I uncached_us=.. cached_us=..
//                                qpushbutton_us=.." and the same in thread CPU time (_cpu_us)
//   bench_redraw --rounds=N --only=NAME   only that contender (uncached, cached, qpushbutton),
//                                for instruction counts: valgrind --tool=callgrind
//                                --collect-atstart=no --toggle-collect='*timeBatch*'
#include "button/ButtonModel.h"
#include "button/ButtonPropertiesMainWindow.h"
#include "button/ButtonRenderer.h"
#include "button/ui/mxbutton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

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

// The main window's large button as the window makes it.
struct BigButton {
    mxbutton button;
    QImage target{kBigButton, QImage::Format_ARGB32_Premultiplied};
    bool hot = false;
    quint32 tint = 0;
    BigButton() {
        const ButtonPropertyBag bag = mainWindowButtonProperties().bag(QStringLiteral("mxbutton2"));
        button.resize(kBigButton);
        button.readProperties(bag);
        button.resize(kBigButton);
    }
    // A hover as the button sees it: the look changes (Hot, then Normal), the control
    // redraws, and the widget is painted into an image of its size. The two looks alternate,
    // so after the first two every redraw comes from the control's redraw cache.
    void cachedHover() {
        hot = !hot;
        button.model().state = hot ? mx::ButtonState::Hot : mx::ButtonState::Normal;
        button.redraw();
        button.render(&target);
    }
    // The same with a property write before every redraw, as the first hover after any change
    // is: the write (a hover text colour, which a picture-only button does not draw) redraws
    // the button itself, past the cache, and the widget is painted into the image.
    void uncachedHover() {
        hot = !hot;
        button.model().state = hot ? mx::ButtonState::Hot : mx::ButtonState::Normal;
        button.model().setForeColorHover(++tint & 1);
        button.render(&target);
    }
};

// Qt's own push button of the same size with the same picture as its icon.
struct PushButton {
    QPushButton button;
    QImage target{kBigButton, QImage::Format_ARGB32_Premultiplied};
    PushButton() {
        button.resize(kBigButton);
        const QPixmap picture =
            QPixmap::fromImage(mainWindowButtonPicture(2, mx::ButtonState::Normal));
        button.setIcon(QIcon(picture));
        button.setIconSize(QSize(112, 122));
    }
    void render() { button.render(&target); }
};

void BM_MxButtonHoverRender(benchmark::State& state) {
    BigButton big;
    for (auto _ : state) {
        big.cachedHover();
        benchmark::DoNotOptimize(big.target.constBits());
    }
}
BENCHMARK(BM_MxButtonHoverRender)->Unit(benchmark::kMicrosecond);

void BM_MxButtonUncachedHoverRender(benchmark::State& state) {
    BigButton big;
    const int missesBefore = big.button.redrawCache().misses();
    for (auto _ : state) {
        big.uncachedHover();
        benchmark::DoNotOptimize(big.target.constBits());
    }
    state.counters["cache_misses_per_redraw"] =
        double(big.button.redrawCache().misses() - missesBefore) / double(state.iterations());
}
BENCHMARK(BM_MxButtonUncachedHoverRender)->Unit(benchmark::kMicrosecond);

void BM_QPushButtonRender(benchmark::State& state) {
    PushButton push;
    for (auto _ : state) {
        push.render();
        benchmark::DoNotOptimize(push.target.constBits());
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

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Timing {
    double wallUs = 0;
    double cpuUs = 0;
};

Timing timeBatch(const std::function<void()>& step, int iterations) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    for (int i = 0; i < iterations; ++i)
        step();
    const double cpu = threadCpuSeconds() - cpuStart;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return {wall * 1e6 / iterations, cpu * 1e6 / iterations};
}

// Each round times a batch of every contender, in the opposite order every other round, so a
// busy stretch of the machine weighs on all of them alike and each round gives its own ratios.
int pairedRounds(int rounds, const char* only) {
    BigButton uncached, cached;
    PushButton push;
    struct Contender {
        const char* name;
        std::function<void()> step;
    };
    std::vector<Contender> contenders{{"uncached", [&] { uncached.uncachedHover(); }},
                                      {"cached", [&] { cached.cachedHover(); }},
                                      {"qpushbutton", [&] { push.render(); }}};
    if (only)
        std::erase_if(contenders, [only](const Contender& c) { return std::strcmp(c.name, only); });
    if (contenders.empty()) {
        std::fprintf(stderr, "no contender named %s\n", only);
        return 2;
    }
    constexpr int kBatch = 1000;
    for (const Contender& c : contenders) // warm-up: caches, fonts, the icon's pixmap
        timeBatch(c.step, kBatch / 10);
    const int missesBefore = uncached.button.redrawCache().misses();
    for (int round = 0; round < rounds; ++round) {
        std::vector<Timing> times(contenders.size());
        for (size_t i = 0; i < contenders.size(); ++i) {
            const size_t k = round % 2 ? contenders.size() - 1 - i : i;
            times[k] = timeBatch(contenders[k].step, kBatch);
        }
        std::printf("round=%d", round);
        for (size_t k = 0; k < contenders.size(); ++k)
            std::printf(" %s_us=%.3f %s_cpu_us=%.3f", contenders[k].name, times[k].wallUs,
                        contenders[k].name, times[k].cpuUs);
        std::printf("\n");
    }
    const int misses = uncached.button.redrawCache().misses() - missesBefore;
    if (!only || std::strcmp(only, "uncached") == 0)
        std::printf("uncached_cache_misses_per_redraw=%.2f\n", double(misses) / (rounds * kBatch));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strncmp(argv[1], "--rounds=", 9) == 0)
        return pairedRounds(std::max(1, std::atoi(argv[1] + 9)),
                            argc > 2 && std::strncmp(argv[2], "--only=", 7) == 0 ? argv[2] + 7
                                                                                 : nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
