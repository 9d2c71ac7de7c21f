#pragma once

#include "button/ButtonModel.h"

#include <QImage>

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
// The platform's own push button, drawn by the running widget style.
void PaintThemed(ButtonModel& model, QImage& surface, ButtonState look);

} // namespace mx
