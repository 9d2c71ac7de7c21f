#include "button/ButtonColors.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>

namespace mx {

namespace {

// One fixed set of system colours (0x00BBGGRR), indexed as the platform numbers them: the
// classic grey desktop scheme, so stored defaults and drawing agree on every machine.
constexpr std::array<Color, 31> kSystemColors = {
    0xC8D0D4, // 0 scroll bar
    0xA56E3A, // 1 desktop
    0x6A240A, // 2 active caption
    0x808080, // 3 inactive caption
    0xC8D0D4, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xC8D0D4, // 10 active border
    0xC8D0D4, // 11 inactive border
    0x808080, // 12 application workspace
    0x6A240A, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xC8D0D4, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xC8D0D4, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x404040, // 21 3-D dark shadow
    0xC8D0D4, // 22 3-D light
    0x000000, // 23 tooltip text
    0xE1FFFF, // 24 tooltip background
    0xB5B5B5, // 25 (unassigned)
    0x800000, // 26 hot-tracked item
    0xF0CAA6, // 27 active caption gradient
    0xC0C0C0, // 28 inactive caption gradient
    0xC56A31, // 29 menu highlight
    0xC8D0D4, // 30 menu bar
};

ThemeProbes& probes() {
    static ThemeProbes current = defaultThemeProbes();
    return current;
}

int clampChannel(int v) {
    return std::clamp(v, 0, 255);
}

} // namespace

Color SystemColor(int index) {
    if (index < 0 || index >= int(kSystemColors.size()))
        return kInvalidColor;
    return kSystemColors[size_t(index)];
}

Color TranslateColor(quint32 oleColor) {
    switch (oleColor >> 24) {
    case 0x00:
        return oleColor;
    case 0x80:
        if ((oleColor & 0x00FFFF00) != 0)
            return kInvalidColor;
        return SystemColor(int(oleColor & 0xFF));
    default: // palette entries and malformed values cannot be translated without a palette
        return kInvalidColor;
    }
}

Color ShiftColor(Color c, float f) {
    // The product is taken in double: in single precision 0.3f x 255 lands exactly on 76.5
    // and would round to the even 76 instead of 77.
    const int d = int(std::nearbyint(double(f) * 255.0));
    return makeColor(clampChannel(redOf(c) + d), clampChannel(greenOf(c) + d),
                     clampChannel(blueOf(c) + d));
}

Color AverageColor(Color a, Color b) {
    auto mean = [](int x, int y) { return int(std::nearbyint((x + y) / 2.0)); };
    return makeColor(mean(redOf(a), redOf(b)), mean(greenOf(a), greenOf(b)),
                     mean(blueOf(a), blueOf(b)));
}

ThemeProbes defaultThemeProbes() {
    return ThemeProbes{
        [] { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; },
        [] {
            return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
                   QApplication::style() != nullptr;
        },
    };
}

void setThemeProbes(ThemeProbes newProbes) {
    probes() = std::move(newProbes);
}

bool probeThemeLibrary() {
    return probes().themeLibrary && probes().themeLibrary();
}
bool probeAppThemed() {
    return probes().appThemed && probes().appThemed();
}

} // namespace mx
