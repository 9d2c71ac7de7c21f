#include "button/ButtonColors.h"

#include "button/ButtonStyles.h"

#include <algorithm>
#include <cmath>

namespace mx {

namespace {

ThemeProbes& probes() {
    static ThemeProbes current = defaultThemeProbes();
    return current;
}

int clampChannel(int v) {
    return std::clamp(v, 0, 255);
}

} // namespace

// The one system colour table is the model's, behind mx::translateColor, so stored defaults
// and drawing agree.
Color systemColor(int index) {
    if (index < 0 || index > 0xFF)
        return kInvalidColor;
    return translateColor(0x80000000u | quint32(index));
}

Color shiftColor(Color c, float f) {
    // The product is taken in double: in single precision 0.3f x 255 lands exactly on 76.5
    // and would round to the even 76 instead of 77.
    const int d = int(std::nearbyint(double(f) * 255.0));
    return makeColor(clampChannel(redOf(c) + d), clampChannel(greenOf(c) + d),
                     clampChannel(blueOf(c) + d));
}

Color averageColor(Color a, Color b) {
    auto mean = [](int x, int y) { return int(std::nearbyint((x + y) / 2.0)); };
    return makeColor(mean(redOf(a), redOf(b)), mean(greenOf(a), greenOf(b)),
                     mean(blueOf(a), blueOf(b)));
}

ThemeProbes defaultThemeProbes() {
    return ThemeProbes{
        [] { return bool(themedBevelPainter()); },
        [] { return bool(themedBevelPainter()); },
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
