/*
 * Holds the mxbutton's properties and run-time fields and applies each property change with its
 * side effects. Setters store the value, derive dependent values (the access key from the caption,
 * the colour scheme and face colour from the style), then call redraw and notice, which bump
 * propertyGeneration and run the onRedraw and onNotice callbacks; font, enabled and pointer
 * changes also call windowStateChanged. Size changes go through handleResize, which enforces a
 * minimum size and reaches the host through onResizeRequest and onRebuildRegion. translateColor
 * turns stored colour values into 0x00BBGGRR values, resolving system colour numbers through a
 * fixed table.
 */
#include "button/ButtonModel.h"

#include "button/ButtonColors.h"

#include <algorithm>

namespace mx {

namespace {

// Fixed system colours (0x00BBGGRR), indexed by system colour number.
constexpr std::array<quint32, 31> kSystemColors = {
    0xC8D0D4, // 0 scroll bar
    0xA56E3A, // 1 desktop
    0x6A240A, // 2 active caption
    0x808080, // 3 inactive caption
    0xC8D0D4, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xC8D0D4, // 10 active border
    0xC8D0D4, // 11 inactive border
    0x808080, // 12 application workspace
    0x6A240A, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xC8D0D4, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xC8D0D4, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x404040, // 21 3-D dark shadow
    0xC8D0D4, // 22 3-D light
    0x000000, // 23 info text
    0xE1FFFF, // 24 info background
    0xB5B5B5, // 25 (unassigned)
    0x800000, // 26 hot-tracked item
    0xF0CAA6, // 27 active caption gradient
    0xC0C0C0, // 28 inactive caption gradient
    0xC56A31, // 29 menu highlight
    0xC8D0D4, // 30 menu bar
};

} // namespace

// The top byte selects the kind: 0x00 is a plain colour returned as is, and 0x80 with zero middle
// bytes is a system colour number. Example: 0x80000010 gives table entry 16, while 0x8000001F
// (index 31, past the table), 0x80000110 (nonzero middle bytes) and any other top byte give
// kInvalidColor.
quint32 translateColor(quint32 oleColor) {
    const quint32 kind = oleColor >> 24;
    if (kind == 0x00)
        return oleColor;
    if (kind == 0x80 && (oleColor & 0x00FFFF00) == 0) {
        const quint32 index = oleColor & 0xFF;
        if (index < kSystemColors.size())
            return kSystemColors[index];
    }
    return kInvalidColor;
}

} // namespace mx

using mx::ButtonStyle;
using mx::ColorScheme;

ButtonModel::ButtonModel() {
    // Fills both tables for every byte value: brighten scales by 293/255 and clamps, so 200
    // becomes 229 and 255 stays 255; darken scales by 217/255, so 255 becomes 217 and 100 becomes
    // 85.
    for (int i = 0; i < 256; ++i) {
        brightenTable[i] = quint8(std::min(255, i * 293 / 255));
        darkenTable[i] = quint8(i * 217 / 255);
    }
    // The colours start from translated system colours before initNew or any property is set.
    m_foreColor = mx::translateColor(mx::SysButtonText);
    m_foreColorHover = m_foreColor;
    m_backColor = mx::translateColor(mx::SysButtonFace);
    m_tooltipBackColor = mx::translateColor(mx::SysInfoBackground);
}

void ButtonModel::redraw() {
    // Every redraw, notice and window-state change bumps propertyGeneration, so a single setter
    // often raises it by two or more.
    ++propertyGeneration;
    if (onRedraw)
        onRedraw();
}

void ButtonModel::notice(const QString& property) {
    ++propertyGeneration;
    if (onNotice)
        onNotice(property);
}

void ButtonModel::windowStateChanged() {
    ++propertyGeneration;
    if (onWindowStateChanged)
        onWindowStateChanged();
}

// Resets every property to the new-control defaults, then derives the access key and runs the
// scheme and style defaults last, which overwrite some values set above: for SystemTheme,
// applyStyleDefaults sets ForeColor to the translated button text colour and turns ShowFocusRect
// off, while BackColor stays 0 and the scheme stays Blue.
void ButtonModel::initNew(const QString& displayName) {
    ++propertyGeneration;
    m_buttonStyle = ButtonStyle::SystemTheme;
    m_showFocusRect = true;
    m_enabled = true;
    // The ambient font is copied and only its family changed, so the ambient size and style are
    // kept.
    m_font = ambientFont;
    m_font.setFamily(QStringLiteral("Tahoma"));
    m_backColor = 0;
    m_caption = displayName;
    m_foreColor = 0;
    m_foreColorHover = 0;
    m_mode = mx::Mode::Command;
    m_value = false;
    m_mousePointer = mx::PointerDefault;
    m_handPointer = false;
    m_mouseIcon = QImage();
    m_pictureNormal = m_pictureHot = m_pictureDown = QImage();
    m_pictureAlign = mx::PictureAlign::LeftOfCaption;
    m_pictureEffectOnOver = mx::PictureEffect::None;
    m_pictureEffectOnDown = mx::PictureEffect::None;
    m_picturePushOnHover = false;
    m_pictureShadow = false;
    m_pictureOpacity = 255;
    m_pictureOpacityOnOver = 255;
    m_disabledPictureMode = mx::DisabledPictureMode::Faded;
    m_captionEffects = mx::CaptionEffects::None;
    m_useMaskColor = true;
    m_maskColor = 0xE0E0E0;
    m_captionAlign = mx::CaptionAlign::Center;
    m_toolTip.clear();
    m_toolTipType = mx::ToolTipType::Standard;
    m_toolTipIcon = mx::ToolTipIcon::None;
    m_tooltipTitle.clear();
    m_tooltipBackColor = 0;
    m_rightToLeft = m_tooltipRightToLeft = false;
    m_dropDownSymbol = 0;
    m_dropDownSeparator = false;
    m_colorScheme = ColorScheme::Blue;
    m_accessKey = deriveAccessKey(m_caption);
    applySchemeDefault();
    applyStyleDefaults();
    windowStateChanged();
    redraw();
}

void ButtonModel::setClientSize(int w, int h) {
    width = w;
    height = h;
    handleResize();
}

void ButtonModel::handleResize() {
    // 220 twips is 14 2/3 pixels; a window can only be whole pixels, so the smallest size
    // that reaches the minimum is 15 pixels.
    const int minimumPixels = (mx::MinimumSizeTwips + mx::TwipsPerPixel - 1) / mx::TwipsPerPixel;
    // Example: a 10x40 size becomes 15x40 and onResizeRequest asks the host for it; a size already
    // large enough only rebuilds the region and redraws.
    const int w = std::max(width, minimumPixels);
    const int h = std::max(height, minimumPixels);
    if (w != width || h != height) {
        width = w;
        height = h;
        if (onResizeRequest)
            onResizeRequest(w, h);
    }
    if (onRebuildRegion)
        onRebuildRegion();
    redraw();
}

void ButtonModel::applySchemeDefault() {
    ++propertyGeneration;
    // ShadedPanel and HalfGloss force Silver; WarmGlow, HoverRaised, HoverFlat and SystemTheme
    // keep the current scheme, Custom included; every other style, unknown values too, falls back
    // to Blue, which drops a Custom colour at the next applyStyleDefaults.
    switch (m_buttonStyle) {
    case ButtonStyle::ShadedPanel:
    case ButtonStyle::HalfGloss:
        m_colorScheme = ColorScheme::Silver;
        break;
    case ButtonStyle::WarmGlow:
    case ButtonStyle::HoverRaised:
    case ButtonStyle::HoverFlat:
    case ButtonStyle::SystemTheme:
        break;
    default:
        m_colorScheme = ColorScheme::Blue;
        break;
    }
}

void ButtonModel::applyStyleDefaults() {
    // Sets the face colour from style and scheme, then always resets ForeColor to the button text
    // colour and recomputes ShowFocusRect, so each call discards a ForeColor or ShowFocusRect set
    // earlier.
    ++propertyGeneration;
    // Per style: face colour for Blue, Olive, Silver. Custom keeps the current colour.
    struct SchemeColors {
        quint32 blue, olive, silver;
    };
    // Custom, and any value outside the three schemes, leaves m_backColor as it is.
    auto pick = [this](SchemeColors c) {
        switch (m_colorScheme) {
        case ColorScheme::Blue:
            m_backColor = c.blue;
            break;
        case ColorScheme::Olive:
            m_backColor = c.olive;
            break;
        case ColorScheme::Silver:
            m_backColor = c.silver;
            break;
        default:
            break;
        }
    };
    switch (m_buttonStyle) {
    case ButtonStyle::RoundedGradient:
        pick({0xE7EBEC, 0xDBEEF3, 0xFCF1F0});
        break;
    case ButtonStyle::ShadedPanel:
        pick({0xFDECE0, 0xDEEDE8, mx::shiftColor(0xD4D4D4, 0.06f)});
        break;
    case ButtonStyle::WarmGlow:
        pick({0xFCE1CA, 0xBAD6D4, mx::shiftColor(0xBA9EA0, 0.15f)});
        break;
    case ButtonStyle::TwoBand:
    case ButtonStyle::TopBand:
        pick({0xFFD1AD, 0xBAD6D4, 0xE3DFE0});
        break;
    case ButtonStyle::HalfGloss:
        pick({0xFFD1AD, 0xBAD6D4, 0xE1D6D5});
        break;
    // These styles take the system button face whatever the scheme, even Custom.
    case ButtonStyle::Standard:
    case ButtonStyle::Flat:
    case ButtonStyle::Toolbar:
    case ButtonStyle::SoftGrey:
    case ButtonStyle::LightBlue:
    case ButtonStyle::HoverRaised:
    case ButtonStyle::HoverFlat:
        m_backColor = mx::translateColor(mx::SysButtonFace);
        break;
    default: // SystemTheme and unknown styles keep the face colour
        break;
    }
    m_foreColor = mx::translateColor(mx::SysButtonText);
    // The focus rectangle is on only for Standard, Flat and HalfGloss.
    m_showFocusRect = m_buttonStyle == ButtonStyle::Standard ||
                      m_buttonStyle == ButtonStyle::Flat || m_buttonStyle == ButtonStyle::HalfGloss;
    // Toolbar turns PicturePushOnHover on, but no style here turns it off.
    if (m_buttonStyle == ButtonStyle::Toolbar)
        m_picturePushOnHover = true;
}

QChar ButtonModel::deriveAccessKey(const QString& caption) {
    // Returns the lower-cased character after the first single '&'. Examples: "&File" gives 'f';
    // "Fish && &Chips" gives 'c'; "A&&B", "Ab&" and any caption of one character or none give no
    // key.
    if (caption.size() <= 1)
        return {};
    const qsizetype p = caption.indexOf(QLatin1Char('&'));
    if (p < 0 || p == caption.size() - 1)
        return {};
    if (caption[p + 1] != QLatin1Char('&'))
        return caption[p + 1].toLower();
    // "&&" is a literal ampersand: the key is marked by the next single "&".
    const qsizetype q = caption.indexOf(QLatin1Char('&'), p + 2);
    if (q < 0 || q == caption.size() - 1)
        return {};
    // If the next '&' after the pair starts another "&&", no key is found, even if a single '&'
    // follows later.
    if (caption[q + 1] == QLatin1Char('&'))
        return {};
    return caption[q + 1].toLower();
}

// ---- setters ----

void ButtonModel::setButtonStyle(mx::ButtonStyle v) {
    m_buttonStyle = v;
    // The scheme default runs before the style defaults, so the face colour is picked with the
    // scheme the new style implies; the window region is then rebuilt before the redraw.
    applySchemeDefault();
    applyStyleDefaults();
    if (onRebuildRegion)
        onRebuildRegion();
    redraw();
    notice(QStringLiteral("ButtonStyle"));
}

void ButtonModel::setColorScheme(mx::ColorScheme v) {
    m_colorScheme = v;
    // Choosing Custom keeps the current face colour; applyStyleDefaults also resets ForeColor and
    // ShowFocusRect here.
    applyStyleDefaults();
    redraw();
    notice(QStringLiteral("ColorScheme"));
}

void ButtonModel::setCaption(const QString& v) {
    m_caption = v;
    // The access key is derived again on every caption change, so a caption without '&' clears it.
    m_accessKey = deriveAccessKey(v);
    redraw();
    notice(QStringLiteral("Caption"));
}

void ButtonModel::setCaptionAlign(mx::CaptionAlign v) {
    m_captionAlign = v;
    redraw();
    notice(QStringLiteral("CaptionAlign"));
}

void ButtonModel::setCaptionEffects(mx::CaptionEffects v) {
    m_captionEffects = v;
    redraw();
    notice(QStringLiteral("CaptionEffects"));
}

void ButtonModel::setFont(const QFont& v) {
    m_font = v;
    // Font changes also reach onWindowStateChanged before the redraw.
    windowStateChanged();
    redraw();
    notice(QStringLiteral("Font"));
}

void ButtonModel::setForeColor(quint32 v) {
    m_foreColor = v;
    redraw();
    notice(QStringLiteral("ForeColor"));
}

void ButtonModel::setForeColorHover(quint32 v) {
    m_foreColorHover = v;
    redraw();
    notice(QStringLiteral("ForeColorHover"));
}

// Once the scheme is Custom, later scheme and style defaults keep this colour until a style change
// resets the scheme.
void ButtonModel::setBackColor(quint32 v) {
    m_backColor = v;
    // The toolbar face follows the colour without leaving its scheme.
    if (m_buttonStyle != ButtonStyle::Toolbar)
        m_colorScheme = ColorScheme::Custom;
    redraw();
    notice(QStringLiteral("BackColor"));
}

void ButtonModel::setEnabled(bool v) {
    m_enabled = v;
    windowStateChanged();
    redraw();
    notice(QStringLiteral("Enabled"));
}

void ButtonModel::setMode(mx::Mode v) {
    m_mode = v;
    // Switching to Command resets the look to Normal; Value is noticed before Mode.
    if (v == mx::Mode::Command)
        state = mx::ButtonState::Normal;
    redraw();
    notice(QStringLiteral("Value"));
    notice(QStringLiteral("Mode"));
}

void ButtonModel::setValue(bool v) {
    if (m_mode == mx::Mode::Check || m_mode == mx::Mode::Option) {
        m_value = v;
        // Setting false resets the look to Normal; setting true keeps the current look.
        if (!v)
            state = mx::ButtonState::Normal;
        redraw();
        notice(QStringLiteral("Value"));
        return;
    }
    // A command button has no on/off state to keep.
    state = mx::ButtonState::Normal;
    redraw();
}

void ButtonModel::setShowFocusRect(bool v) {
    // Only noticed: nothing is redrawn here.
    m_showFocusRect = v;
    notice(QStringLiteral("ShowFocusRect"));
}

void ButtonModel::setHandPointer(bool v) {
    m_handPointer = v;
    // Turning the hand pointer on resets MousePointer to the default and copies
    // handCursorAvailable into handCursor; turning it off changes neither.
    if (v) {
        m_mousePointer = mx::PointerDefault;
        handCursor = handCursorAvailable;
    }
    windowStateChanged();
    redraw();
    notice(QStringLiteral("HandPointer"));
}

void ButtonModel::setMousePointer(qint16 v) {
    // No redraw: the pointer reaches the window through onWindowStateChanged.
    m_mousePointer = v;
    windowStateChanged();
    notice(QStringLiteral("MousePointer"));
}

void ButtonModel::setMouseIcon(const QImage& v) {
    m_mouseIcon = v;
    // A non-null icon turns the hand pointer off and selects the custom pointer 99; a null one
    // returns to the default pointer. Neither case redraws.
    if (!v.isNull()) {
        m_handPointer = false;
        notice(QStringLiteral("HandPointer"));
        m_mousePointer = mx::PointerCustom;
    } else {
        m_mousePointer = mx::PointerDefault;
    }
    windowStateChanged();
    notice(QStringLiteral("MouseIcon"));
}

void ButtonModel::setPictureNormal(const QImage& v) {
    m_pictureNormal = v;
    if (v.isNull()) {
        // Hot and pressed pictures only make sense over a normal one.
        m_pictureHot = QImage();
        m_pictureDown = QImage();
        // handleResize does the redraw, and the notices cover only the cleared hot and pressed
        // pictures.
        handleResize();
        notice(QStringLiteral("PictureHot"));
        notice(QStringLiteral("PictureDown"));
        return;
    }
    redraw();
    notice(QStringLiteral("PictureNormal"));
}

void ButtonModel::setPictureHot(const QImage& v) {
    // With no normal picture, the hot picture is stored as the normal one instead, without a
    // redraw.
    if (m_pictureNormal.isNull()) {
        m_pictureNormal = v;
        notice(QStringLiteral("PictureNormal"));
        return;
    }
    m_pictureHot = v;
    notice(QStringLiteral("PictureHot"));
    redraw();
}

void ButtonModel::setPictureDown(const QImage& v) {
    // With no normal picture, the pressed picture is stored as the normal one instead, without a
    // redraw.
    if (m_pictureNormal.isNull()) {
        m_pictureNormal = v;
        notice(QStringLiteral("PictureNormal"));
        return;
    }
    m_pictureDown = v;
    notice(QStringLiteral("PictureDown"));
    redraw();
}

void ButtonModel::setPictureAlign(mx::PictureAlign v) {
    m_pictureAlign = v;
    // Redraws only when a normal picture exists.
    if (!m_pictureNormal.isNull())
        redraw();
    notice(QStringLiteral("PictureAlign"));
}

void ButtonModel::setPictureShadow(bool v) {
    m_pictureShadow = v;
    redraw();
    notice(QStringLiteral("PictureShadow"));
}

void ButtonModel::setPictureEffectOnOver(mx::PictureEffect v) {
    m_pictureEffectOnOver = v;
    redraw();
    notice(QStringLiteral("PictureEffectOnOver"));
}

void ButtonModel::setPictureEffectOnDown(mx::PictureEffect v) {
    m_pictureEffectOnDown = v;
    redraw();
    notice(QStringLiteral("PictureEffectOnDown"));
}

void ButtonModel::setPicturePushOnHover(bool v) {
    m_picturePushOnHover = v;
    redraw();
    notice(QStringLiteral("PicturePushOnHover"));
}

void ButtonModel::setPictureOpacity(quint8 v) {
    // Opacity is a byte, 0..255; initNew sets 255 for both opacities.
    m_pictureOpacity = v;
    redraw();
    notice(QStringLiteral("PictureOpacity"));
}

void ButtonModel::setPictureOpacityOnOver(quint8 v) {
    m_pictureOpacityOnOver = v;
    redraw();
    notice(QStringLiteral("PictureOpacityOnOver"));
}

void ButtonModel::setDisabledPictureMode(mx::DisabledPictureMode v) {
    m_disabledPictureMode = v;
    redraw();
    notice(QStringLiteral("DisabledPictureMode"));
}

void ButtonModel::setUseMaskColor(bool v) {
    m_useMaskColor = v;
    // Redraws only when a normal picture exists.
    if (!m_pictureNormal.isNull())
        redraw();
    notice(QStringLiteral("UseMaskColor"));
}

void ButtonModel::setMaskColor(quint32 v) {
    m_maskColor = v;
    redraw();
    notice(QStringLiteral("MaskColor"));
}

void ButtonModel::setDropDownSymbol(qint32 v) {
    // The symbol number is stored as given, with no range check.
    m_dropDownSymbol = v;
    redraw();
    notice(QStringLiteral("DropDownSymbol"));
}

void ButtonModel::setDropDownSeparator(bool v) {
    m_dropDownSeparator = v;
    redraw();
    notice(QStringLiteral("DropDownSeparator"));
}

void ButtonModel::setToolTip(const QString& v) {
    m_toolTip = v;
    redraw();
    notice(QStringLiteral("ToolTip"));
}

void ButtonModel::setTooltipTitle(const QString& v) {
    m_tooltipTitle = v;
    redraw();
    notice(QStringLiteral("TooltipTitle"));
}

void ButtonModel::setToolTipIcon(mx::ToolTipIcon v) {
    m_toolTipIcon = v;
    redraw();
    notice(QStringLiteral("TooltipIcon"));
}

void ButtonModel::setToolTipType(mx::ToolTipType v) {
    m_toolTipType = v;
    redraw();
    notice(QStringLiteral("ToolTipType"));
}

void ButtonModel::setTooltipBackColor(quint32 v) {
    m_tooltipBackColor = v;
    redraw();
    notice(QStringLiteral("TooltipBackcolor"));
}

void ButtonModel::setRightToLeft(bool v) {
    // One value sets both the control's and the tooltip's direction.
    m_rightToLeft = v;
    m_tooltipRightToLeft = v;
    redraw();
    notice(QStringLiteral("RightToLeft"));
}
