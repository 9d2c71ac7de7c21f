#pragma once

#include "button/ButtonModel.h"

#include <QImage>
#include <QPainter>

#include <functional>

// The style painters of the mxbutton control: each draws face and frame for the look it is
// given and calls the content drawing at its fixed point among the layers.
namespace mx {

void PaintClassic(ButtonModel& model, QImage& surface, ButtonState look);
void PaintRoundedGradient(ButtonModel& model, QImage& surface, ButtonState look);
void PaintShadedPanel(ButtonModel& model, QImage& surface, ButtonState look);
void PaintToolbar(ButtonModel& model, QImage& surface, ButtonState look);
void PaintWarmGlow(ButtonModel& model, QImage& surface, ButtonState look);
void PaintSoftGrey(ButtonModel& model, QImage& surface, ButtonState look);
void PaintLightBlue(ButtonModel& model, QImage& surface, ButtonState look);
void PaintTwoBand(ButtonModel& model, QImage& surface, ButtonState look);
void PaintHalfGloss(ButtonModel& model, QImage& surface, ButtonState look);
void PaintTopBand(ButtonModel& model, QImage& surface, ButtonState look);
// The platform's own push button, drawn by the bevel painter the windows library installs.
void PaintThemed(ButtonModel& model, QImage& surface, ButtonState look);

// What the platform's push-button bevel is asked to show.
struct BevelLook {
    bool enabled = true;
    bool hot = false;
    bool down = false;
    bool defaultButton = false;
    bool active = false;
};
// Draws the platform's push-button bevel over rect. The core has no widget style of its own,
// so the windows library installs one; without it the themed style is not available.
using BevelPainter = std::function<void(QPainter&, const QRect&, const BevelLook&)>;
void setThemedBevelPainter(BevelPainter painter);
const BevelPainter& themedBevelPainter();

} // namespace mx
