#pragma once

#include "button/ButtonModel.h"

#include <QImage>
#include <QRegion>

// The full repaint of an mxbutton: clears the surface to the button face and runs the painter
// of the current style, which draws face, content and frame. The surface is (re)allocated to
// the model's client size (width x height) when it differs; a model without a size takes the
// surface's. Afterwards model.windowRegion holds the region the window must show (the
// caller applies it as the widget mask).
void drawButton(ButtonModel& model, QImage& surface);

// The window region of the current style at the model's client size: rounded corners for the
// rounded styles, the whole rectangle otherwise.
QRegion buildRegion(const ButtonModel& model);

namespace mx {

// Whether the themed push button can be drawn, asked once per control and then cached in
// the model (hasThemeLibrary, isThemed).
bool queryThemeLibrary(ButtonModel& model);
bool queryThemed(ButtonModel& model);

} // namespace mx
