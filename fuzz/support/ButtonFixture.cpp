/*
 * Hooks the model's redraw to draw into the surface and its region rebuild to buildRegion, then
 * gives it a Tahoma 8.25-point font and a 60×24 size.
 */
#include "ButtonFixture.h"

#include "button/ButtonRenderer.h"

namespace fuzz {

ButtonFixture::ButtonFixture() {
    model.onRedraw = [this] { redraw(); };
    model.onRebuildRegion = [this] { model.windowRegion = buildRegion(model); };
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    model.ambientFont = font;
    model.setFont(font);
    model.setClientSize(60, 24);
}

void ButtonFixture::redraw() {
    drawButton(model, surface);
}

} // namespace fuzz
