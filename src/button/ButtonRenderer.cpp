#include "button/ButtonRenderer.h"

#include "button/ButtonColors.h"
#include "button/ButtonDraw.h"
#include "button/ButtonStyles.h"

using mx::ButtonState;
using mx::ButtonStyle;

namespace mx {

bool QueryThemeLibrary(ButtonModel& model) {
    if (!model.hasThemeLibraryAsked) {
        model.hasThemeLibrary = probeThemeLibrary();
        model.hasThemeLibraryAsked = true;
    }
    return model.hasThemeLibrary;
}

bool QueryThemed(ButtonModel& model) {
    if (!QueryThemeLibrary(model))
        return false;
    if (!model.isThemedAsked) {
        model.isThemed = probeAppThemed();
        model.isThemedAsked = true;
    }
    return model.isThemed;
}

} // namespace mx

QRegion BuildRegion(const ButtonModel& model) {
    switch (model.buttonStyle()) {
    case ButtonStyle::RoundedGradient:
    case ButtonStyle::ShadedPanel:
    case ButtonStyle::LightBlue:
    case ButtonStyle::HalfGloss:
        return mx::RoundRectRegion(model.width, model.height, 3);
    case ButtonStyle::SoftGrey:
    case ButtonStyle::TopBand:
        return mx::RoundRectRegion(model.width, model.height, 4);
    default:
        return QRegion(0, 0, model.width, model.height);
    }
}

void Redraw(ButtonModel& model, QImage& surface) {
    if (model.width <= 0 || model.height <= 0) {
        model.width = surface.width();
        model.height = surface.height();
    }
    if (model.width <= 0 || model.height <= 0)
        return; // no client area yet: nothing to paint
    if (surface.width() != model.width || surface.height() != model.height ||
        surface.format() != QImage::Format_ARGB32)
        surface = mx::makeSurface(model.width, model.height);
    else
        surface.fill(mx::toRgb(mx::SystemColor(mx::syscolor::ButtonFace)));
    // Text is measured at 96 dots per inch; the surface must draw it at the same size.
    surface.setDotsPerMeterX(mx::kSurfaceDotsPerMeter);
    surface.setDotsPerMeterY(mx::kSurfaceDotsPerMeter);
    model.buttonRect = {0, 0, model.width, model.height};
    if (model.windowRegion.isEmpty())
        model.windowRegion = BuildRegion(model);

    const ButtonStyle style = model.buttonStyle();
    if (model.mode() != mx::Mode::Command && style != ButtonStyle::Standard &&
        style != ButtonStyle::SoftGrey && model.value())
        model.state = ButtonState::Down;

    const ButtonState look = model.state;
    switch (style) {
    case ButtonStyle::Standard:
    case ButtonStyle::Flat:
    case ButtonStyle::HoverRaised:
    case ButtonStyle::HoverFlat:
        mx::PaintClassic(model, surface, look);
        break;
    case ButtonStyle::RoundedGradient:
        mx::PaintRoundedGradient(model, surface, look);
        break;
    case ButtonStyle::ShadedPanel:
        mx::PaintShadedPanel(model, surface, look);
        break;
    case ButtonStyle::Toolbar:
        mx::PaintToolbar(model, surface, look);
        break;
    case ButtonStyle::WarmGlow:
        mx::PaintWarmGlow(model, surface, look);
        break;
    case ButtonStyle::SoftGrey:
        mx::PaintSoftGrey(model, surface, look);
        break;
    case ButtonStyle::LightBlue:
        mx::PaintLightBlue(model, surface, look);
        break;
    case ButtonStyle::TwoBand:
        mx::PaintTwoBand(model, surface, look);
        break;
    case ButtonStyle::HalfGloss:
        mx::PaintHalfGloss(model, surface, look);
        break;
    case ButtonStyle::TopBand:
        mx::PaintTopBand(model, surface, look);
        break;
    case ButtonStyle::SystemTheme:
        if (mx::QueryThemed(model)) {
            mx::PaintThemed(model, surface, look);
        } else {
            // Without a themed platform the style turns into the rounded gradient for good.
            model.storeButtonStyle(ButtonStyle::RoundedGradient);
            model.storeColorScheme(mx::ColorScheme::Blue);
            model.applyStyleDefaults();
            model.windowRegion = BuildRegion(model);
            mx::PaintRoundedGradient(model, surface, look);
        }
        break;
    default:
        break; // an unknown style leaves the cleared window
    }
}
