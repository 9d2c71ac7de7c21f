#pragma once

// Window layouts were designed in twips; the screen has 15 twips to a pixel.
constexpr int twips(int value) {
    return value / 15;
}
