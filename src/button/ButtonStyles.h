#pragma once

#include "button/ButtonModel.h"

#include <QImage>
#include <QPainter>

#include <functional>

// The style painters of the mxbutton control: each draws face and frame for the look it is
// given and calls the content drawing at its fixed point among the layers.
namespace mx {

void paintClassic(ButtonModel& model, QImage& surface, ButtonState look);
void paintRoundedGradient(ButtonModel& model, QImage& surface, ButtonState look);
void paintShadedPanel(ButtonModel& model, QImage& surface, ButtonState look);
void paintToolbar(ButtonModel& model, QImage& surface, ButtonState look);
void paintWarmGlow(ButtonModel& model, QImage& surface, ButtonState look);
void paintSoftGrey(ButtonModel& model, QImage& surface, ButtonState look);
void paintLightBlue(ButtonModel& model, QImage& surface, ButtonState look);
void paintTwoBand(ButtonModel& model, QImage& surface, ButtonState look);
void paintHalfGloss(ButtonModel& model, QImage& surface, ButtonState look);
void paintTopBand(ButtonModel& model, QImage& surface, ButtonState look);
// The platform's own push button, drawn by the bevel painter the windows library installs.
void paintThemed(ButtonModel& model, QImage& surface, ButtonState look);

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
