#pragma once

#include "button/ButtonModel.h"

#include <QRgb>
#include <QtGlobal>

#include <functional>

// Colour arithmetic of the mxbutton control. Colours are 32-bit values 0x00BBGGRR (red in the
// low byte); a property may also hold 0x800000nn, which names system colour nn.
namespace mx {

using Color = quint32;

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;

// Indexes of the system colours the control draws with.
namespace syscolor {
enum Index : int {
    AppWorkspace = 12,
    Highlight = 13,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    ButtonHighlight = 20,
    DarkShadow = 21,
    Light = 22,
    InfoBackground = 24,
};
} // namespace syscolor

// The current value of a system colour from the one fixed table; 0xFFFFFFFF for an index
// the table does not have.
Color systemColor(int index);

// Moves every channel by the same amount, the nearest integer to f x 255, clamped to 0..255.
Color shiftColor(Color c, float f);

// Channel-wise mean, halves rounded to the even neighbour.
Color averageColor(Color a, Color b);

constexpr int redOf(Color c) {
    return int(c & 0xFF);
}
constexpr int greenOf(Color c) {
    return int((c >> 8) & 0xFF);
}
constexpr int blueOf(Color c) {
    return int((c >> 16) & 0xFF);
}
constexpr Color makeColor(int r, int g, int b) {
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

// Opaque surface pixel of a colour and back.
constexpr QRgb toRgb(Color c) {
    return 0xFF000000u | (quint32(redOf(c)) << 16) | (quint32(greenOf(c)) << 8) |
           quint32(blueOf(c));
}
constexpr Color fromRgb(QRgb p) {
    return makeColor(qRed(p), qGreen(p), qBlue(p));
}

// Whether the platform can draw themed controls, asked in two steps like the visual-styles
// library and the application's themed flag. The default probes answer whether the windows
// library installed a themed bevel painter; tests replace them to exercise both paths.
struct ThemeProbes {
    std::function<bool()> themeLibrary;
    std::function<bool()> appThemed;
};
void setThemeProbes(ThemeProbes probes);
ThemeProbes defaultThemeProbes();
bool probeThemeLibrary();
bool probeAppThemed();

} // namespace mx
