#pragma once

#include <QtGlobal>

// Enumerations of the mxbutton control. The values are stored in property files, so they are
// fixed. Every enumeration has a 32-bit underlying type: a value outside the listed members
// is kept unchanged (nothing validates property writes) and the painters leave out whatever
// depends on it.
namespace mx {

enum class ButtonStyle : qint32 {
    Standard = 0,
    Flat = 1,
    RoundedGradient = 2,
    ShadedPanel = 3,
    Toolbar = 4,
    WarmGlow = 5,
    SoftGrey = 6,
    LightBlue = 7,
    TwoBand = 8,
    HalfGloss = 9,
    TopBand = 10,
    HoverRaised = 11,
    HoverFlat = 12,
    SystemTheme = 13,
};

enum class ColorScheme : qint32 { Blue = 0, Olive = 1, Silver = 2, Custom = 3 };

enum class CaptionAlign : qint32 { Left = 0, Center = 1, Right = 2 };

enum class CaptionEffects : qint32 {
    None = 0,
    Raised = 1,
    Sunken = 2,
    Shadow = 3,
    OutlineLight = 4,
    OutlineDark = 5,
};

enum class PictureAlign : qint32 {
    LeftEdge = 0,
    LeftOfCaption = 1,
    RightEdge = 2,
    RightOfCaption = 3,
    Background = 4,
    TopEdge = 5,
    AboveCaption = 6,
    BottomEdge = 7,
    BelowCaption = 8,
};

enum class PictureEffect : qint32 { None = 0, Brighten = 1, Darken = 2 };

enum class DisabledPictureMode : qint32 { Faded = 0, Greyed = 1 };

enum class Mode : qint32 { Command = 0, Check = 1, Option = 2 };

enum class ToolTipType : qint32 { Standard = 0, Balloon = 1 };

// Handed to the tooltip's title icon unchanged.
enum class ToolTipIcon : qint32 { None = 0, Info = 1, Warning = 2, Error = 3 };

// The look that the next redraw draws.
enum class ButtonState : qint32 { Normal = 0, Hot = 1, Down = 2 };

// Mouse pointer codes the control window understands (any other 16-bit code is kept as is).
enum MousePointerCode : qint16 { PointerDefault = 0, PointerCustom = 99 };

} // namespace mx
