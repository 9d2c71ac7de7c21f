/*
 * Repaints one button into its surface. drawButton settles the client size, either reallocating
 * the surface or clearing it to the button face, and pins its resolution. It then fills in
 * buttonRect and the window region, decides the look and hands off to the style's painter. The
 * painter receives the model by reference and may write back state, colours and the region. The
 * two theme queries probe the platform once per model and cache the answers in its flags; the
 * library must be found before app theming is asked at all.
 */
#include "button/ButtonRenderer.h"

#include "button/ButtonColors.h"
#include "button/ButtonDraw.h"
#include "button/ButtonStyles.h"

using mx::ButtonState;
using mx::ButtonStyle;

namespace mx {

// The asked flag means the probe runs only on the first call for this model; later calls return
// the stored answer even if the platform has changed since.
bool queryThemeLibrary(ButtonModel& model) {
    if (!model.hasThemeLibraryAsked) {
        model.hasThemeLibrary = probeThemeLibrary();
        model.hasThemeLibraryAsked = true;
    }
    return model.hasThemeLibrary;
}

// Returns false without probing or setting isThemedAsked while no theme library is present, so app
// theming is probed only once the library has been found.
bool queryThemed(ButtonModel& model) {
    if (!queryThemeLibrary(model))
        return false;
    if (!model.isThemedAsked) {
        model.isThemed = probeAppThemed();
        model.isThemedAsked = true;
    }
    return model.isThemed;
}

} // namespace mx

// Reads model.width and model.height, so it gives the right size only once drawButton has settled
// them. SystemTheme and every style not listed fall to the full rectangle.
QRegion buildRegion(const ButtonModel& model) {
    switch (model.buttonStyle()) {
    case ButtonStyle::RoundedGradient:
    case ButtonStyle::ShadedPanel:
    case ButtonStyle::LightBlue:
    case ButtonStyle::HalfGloss:
        return mx::roundRectRegion(model.width, model.height, 3);
    case ButtonStyle::SoftGrey:
    case ButtonStyle::TopBand:
        return mx::roundRectRegion(model.width, model.height, 4);
    default:
        return QRegion(0, 0, model.width, model.height);
    }
}

void drawButton(ButtonModel& model, QImage& surface) {
    // A non-positive size in either dimension makes the model take both dimensions from the
    // surface; for example, width 0 and height 20 on an 80x24 surface become 80x24.
    if (model.width <= 0 || model.height <= 0) {
        model.width = surface.width();
        model.height = surface.height();
    }
    if (model.width <= 0 || model.height <= 0)
        return; // no client area yet: nothing to paint
    // The surface is reused and cleared only when both size and format already match; otherwise a
    // new one of the model's size replaces it.
    if (surface.width() != model.width || surface.height() != model.height ||
        surface.format() != mx::kSurfaceFormat)
        surface = mx::makeSurface(model.width, model.height);
    else
        surface.fill(mx::toRgb(mx::systemColor(mx::syscolor::ButtonFace)));
    // Text is measured at 96 dots per inch; the surface must draw it at the same size.
    surface.setDotsPerMeterX(mx::kSurfaceDotsPerMeter);
    surface.setDotsPerMeterY(mx::kSurfaceDotsPerMeter);
    model.buttonRect = {0, 0, model.width, model.height};
    // Built only when empty, so a region from an earlier draw survives here; most painters rebuild
    // it themselves in their Normal path.
    if (model.windowRegion.isEmpty())
        model.windowRegion = buildRegion(model);

    const ButtonStyle style = model.buttonStyle();
    // A checked toggle in any non-command mode is drawn Down, except for Standard and SoftGrey,
    // whose painters handle the checked case themselves. The Down state is written into
    // model.state, so it outlasts this draw.
    if (model.mode() != mx::Mode::Command && style != ButtonStyle::Standard &&
        style != ButtonStyle::SoftGrey && model.value())
        model.state = ButtonState::Down;

    // Painters get this copy by value; a painter that changes its look does not touch model.state.
    const ButtonState look = model.state;
    switch (style) {
    case ButtonStyle::Standard:
    case ButtonStyle::Flat:
    case ButtonStyle::HoverRaised:
    case ButtonStyle::HoverFlat:
        mx::paintClassic(model, surface, look);
        break;
    case ButtonStyle::RoundedGradient:
        mx::paintRoundedGradient(model, surface, look);
        break;
    case ButtonStyle::ShadedPanel:
        mx::paintShadedPanel(model, surface, look);
        break;
    case ButtonStyle::Toolbar:
        mx::paintToolbar(model, surface, look);
        break;
    case ButtonStyle::WarmGlow:
        mx::paintWarmGlow(model, surface, look);
        break;
    case ButtonStyle::SoftGrey:
        mx::paintSoftGrey(model, surface, look);
        break;
    case ButtonStyle::LightBlue:
        mx::paintLightBlue(model, surface, look);
        break;
    case ButtonStyle::TwoBand:
        mx::paintTwoBand(model, surface, look);
        break;
    case ButtonStyle::HalfGloss:
        mx::paintHalfGloss(model, surface, look);
        break;
    case ButtonStyle::TopBand:
        mx::paintTopBand(model, surface, look);
        break;
    case ButtonStyle::SystemTheme:
        if (mx::queryThemed(model)) {
            mx::paintThemed(model, surface, look);
        } else {
            // Without a themed platform the style turns into the rounded gradient for good.
            model.storeButtonStyle(ButtonStyle::RoundedGradient);
            model.storeColorScheme(mx::ColorScheme::Blue);
            model.applyStyleDefaults();
            model.windowRegion = buildRegion(model);
            mx::paintRoundedGradient(model, surface, look);
        }
        break;
    // The surface keeps the face fill from above, and the region is the full rectangle from
    // buildRegion's default case.
    default:
        break; // an unknown style leaves the cleared window
    }
}
