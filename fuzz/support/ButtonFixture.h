#pragma once

#include "GuiApplication.h"

#include "button/ButtonModel.h"

#include <QImage>

namespace fuzz {

// A button as the window hosts it: its hooks redraw into a small surface and rebuild its
// region, so every property written is also drawn.
struct ButtonFixture {
    ButtonModel model;
    QImage surface;

    ButtonFixture();
    void redraw();
};

} // namespace fuzz
