#pragma once

#include "button/ButtonEnums.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QString>

#include <array>
#include <functional>

class ButtonPropertyBag;

namespace mx {

// Colours are OLE colours: 0x00BBGGRR is a literal colour (red in the low byte),
// 0x800000nn names system colour nn.
constexpr quint32 SysAppWorkspace = 0x8000000C;
constexpr quint32 SysButtonFace = 0x8000000F;
constexpr quint32 SysGrayText = 0x80000011;
constexpr quint32 SysButtonText = 0x80000012;
constexpr quint32 SysInfoBackground = 0x80000018;
constexpr quint32 kInvalidColor = 0xFFFFFFFF;

// System colours come from one fixed table, shared with the drawing, so that stored defaults
// and drawing agree on every machine. A system colour outside the table, or any value that is
// neither a literal nor a system colour, translates to kInvalidColor.
quint32 translateColor(quint32 oleColor);

// Rectangle as left, top, right, bottom (right and bottom exclusive), like the layout
// arithmetic of the painters expects.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Rect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

struct MouseDownArgs {
    qint16 button = 0;
    qint16 shift = 0;
    float x = 0;
    float y = 0;
};

// The control counts as at least this big in each direction (15 twips per pixel).
constexpr int MinimumSizeTwips = 220;
constexpr int TwipsPerPixel = 15;

} // namespace mx

// Everything the mxbutton control knows: its persisted properties, behind getters named after
// the property (buttonStyle()) and setters that carry the property's side effects
// (setButtonStyle()), and its run-time fields, which the painters and the interaction read and
// write directly. No widget code: the owner connects the hooks below to a window.
class ButtonModel {
public:
    ButtonModel();

    // ---- hooks set by the owner (all optional) ----
    std::function<void()> onRedraw;                // full repaint of the current look
    std::function<void()> onRebuildRegion;         // give the window the style's region
    std::function<void(const QString&)> onNotice;  // "property N changed", for the host
    std::function<void()> onWindowStateChanged;    // enabled, font or pointer must be mirrored
    std::function<void(int, int)> onResizeRequest; // the control enlarges itself (pixels)

    // ---- ambient values supplied by the host ----
    QFont ambientFont;               // the host's font; read/write default of Font
    bool userMode = true;            // false while placed in a designer
    bool handCursorAvailable = true; // the platform has a system hand cursor

    // ---- lifecycle ----
    // Values of a newly placed control; displayName becomes the caption ("mxbutton1").
    void initNew(const QString& displayName);
    // Reads every persisted key (missing ones take their read default), then runs the load
    // steps: access key, hand cursor check, resize handling.
    void readProperties(const ButtonPropertyBag& bag);
    // Writes every persisted property in its fixed order, leaving out values equal to their
    // write default.
    void writeProperties(ButtonPropertyBag& bag) const;
    // Enlarges the control to the minimum size if needed, rebuilds the region and redraws.
    void handleResize();
    // The client area changed to w x h pixels (the window was resized by its host).
    void setClientSize(int w, int h);

    // Style defaults, used by the setters and by the themed-style fallback of the painters.
    void applySchemeDefault();
    void applyStyleDefaults();

    // ---- persisted properties ----
    mx::ButtonStyle buttonStyle() const { return m_buttonStyle; }
    void setButtonStyle(mx::ButtonStyle v);
    mx::ColorScheme colorScheme() const { return m_colorScheme; }
    void setColorScheme(mx::ColorScheme v);
    QString caption() const { return m_caption; }
    void setCaption(const QString& v);
    mx::CaptionAlign captionAlign() const { return m_captionAlign; }
    void setCaptionAlign(mx::CaptionAlign v);
    mx::CaptionEffects captionEffects() const { return m_captionEffects; }
    void setCaptionEffects(mx::CaptionEffects v);
    QFont font() const { return m_font; }
    void setFont(const QFont& v);
    quint32 foreColor() const { return m_foreColor; }
    void setForeColor(quint32 v);
    quint32 foreColorHover() const { return m_foreColorHover; }
    void setForeColorHover(quint32 v);
    quint32 backColor() const { return m_backColor; }
    void setBackColor(quint32 v);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool v);
    mx::Mode mode() const { return m_mode; }
    void setMode(mx::Mode v);
    bool value() const { return m_value; }
    void setValue(bool v);
    bool showFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool v);
    bool handPointer() const { return m_handPointer; }
    void setHandPointer(bool v);
    qint16 mousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 v);
    QImage mouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QImage& v);
    QImage pictureNormal() const { return m_pictureNormal; }
    void setPictureNormal(const QImage& v);
    QImage pictureHot() const { return m_pictureHot; }
    void setPictureHot(const QImage& v);
    QImage pictureDown() const { return m_pictureDown; }
    void setPictureDown(const QImage& v);
    mx::PictureAlign pictureAlign() const { return m_pictureAlign; }
    void setPictureAlign(mx::PictureAlign v);
    bool pictureShadow() const { return m_pictureShadow; }
    void setPictureShadow(bool v);
    mx::PictureEffect pictureEffectOnOver() const { return m_pictureEffectOnOver; }
    void setPictureEffectOnOver(mx::PictureEffect v);
    mx::PictureEffect pictureEffectOnDown() const { return m_pictureEffectOnDown; }
    void setPictureEffectOnDown(mx::PictureEffect v);
    bool picturePushOnHover() const { return m_picturePushOnHover; }
    void setPicturePushOnHover(bool v);
    quint8 pictureOpacity() const { return m_pictureOpacity; }
    void setPictureOpacity(quint8 v);
    quint8 pictureOpacityOnOver() const { return m_pictureOpacityOnOver; }
    void setPictureOpacityOnOver(quint8 v);
    mx::DisabledPictureMode disabledPictureMode() const { return m_disabledPictureMode; }
    void setDisabledPictureMode(mx::DisabledPictureMode v);
    bool useMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool v);
    quint32 maskColor() const { return m_maskColor; }
    void setMaskColor(quint32 v);
    qint32 dropDownSymbol() const { return m_dropDownSymbol; }
    void setDropDownSymbol(qint32 v);
    bool dropDownSeparator() const { return m_dropDownSeparator; }
    void setDropDownSeparator(bool v);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& v);
    QString tooltipTitle() const { return m_tooltipTitle; }
    void setTooltipTitle(const QString& v);
    mx::ToolTipIcon toolTipIcon() const { return m_toolTipIcon; }
    void setToolTipIcon(mx::ToolTipIcon v);
    mx::ToolTipType toolTipType() const { return m_toolTipType; }
    void setToolTipType(mx::ToolTipType v);
    quint32 tooltipBackColor() const { return m_tooltipBackColor; }
    void setTooltipBackColor(quint32 v);
    // The reading order is held twice, for drawing and for the tooltip window; the property
    // sets both.
    bool rightToLeft() const { return m_rightToLeft; }
    bool tooltipRightToLeft() const { return m_tooltipRightToLeft; }
    void setRightToLeft(bool v);

    // Plain stores without side effects, for the painters that change these properties while
    // drawing (the themed-style fallback, the soft-grey caption colour).
    void storeButtonStyle(mx::ButtonStyle v) {
        m_buttonStyle = v;
        ++propertyGeneration;
    }
    void storeColorScheme(mx::ColorScheme v) {
        m_colorScheme = v;
        ++propertyGeneration;
    }
    void storeBackColor(quint32 v) {
        m_backColor = v;
        ++propertyGeneration;
    }
    // The soft-grey painter sets the caption colour by look while drawing; the drawing cache
    // keys on the colour itself rather than counting this as a property write.
    void storeForeColor(quint32 v) { m_foreColor = v; }
    void storeShowFocusRect(bool v) {
        m_showFocusRect = v;
        ++propertyGeneration;
    }

    // Lower-case access key taken from the caption ("&File" gives 'f'), or a null QChar.
    QChar accessKey() const { return m_accessKey; }
    static QChar deriveAccessKey(const QString& caption);

    // Counts the writes of persisted properties (and the host's font, size and window state),
    // so that a drawing made for one set of properties is never reused for another.
    quint64 propertyGeneration = 0;

    // ---- run-time state (never persisted) ----
    mx::ButtonState state = mx::ButtonState::Normal;
    bool mouseDown = false;
    bool mouseInside = false;
    bool hasFocus = false;
    bool isDefault = false;
    bool parentActive = false;
    bool spaceDown = false;
    mx::MouseDownArgs lastMouseDown;
    bool handCursor = false;         // the system hand cursor was found for HandPointer
    QPointer<QObject> parentWindow;  // the window holding the control, taken at load
    QPointer<QObject> tooltipWindow; // the control's current tooltip window, or none
    bool isNT = true;
    bool canTrackLeave = false;
    bool canTrackLeaveCommon = false;
    bool isThemed = false;
    bool isThemedAsked = false;
    bool hasThemeLibrary = false;
    bool hasThemeLibraryAsked = false;
    QPointer<QObject> popupMenu; // a QMenu of the holding window, or none
    qint32 popupAlign = 0;       // 0..7
    qint32 popupFlags = 0;
    QPointer<QObject> popupDefault; // a QAction of that menu, or none
    bool popupEnabled = false;
    bool popupShown = false;
    bool popupJustShown = false;
    int width = 0; // client size in pixels
    int height = 0;
    mx::Rect buttonRect;
    mx::Rect captionRect;
    mx::Rect pictureRect;
    mx::Rect dropDownRect;
    QImage currentPicture;
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::array<quint8, 256> brightenTable{};
    std::array<quint8, 256> darkenTable{};
    QRegion windowRegion;

private:
    void redraw();
    void notice(const QString& property);
    void windowStateChanged();

    mx::ButtonStyle m_buttonStyle = mx::ButtonStyle::Flat;
    mx::ColorScheme m_colorScheme = mx::ColorScheme::Blue;
    QString m_caption = QStringLiteral("mxbutton");
    mx::CaptionAlign m_captionAlign = mx::CaptionAlign::Center;
    mx::CaptionEffects m_captionEffects = mx::CaptionEffects::None;
    QFont m_font;
    quint32 m_foreColor = 0;
    quint32 m_foreColorHover = 0;
    quint32 m_backColor = 0;
    bool m_enabled = true;
    mx::Mode m_mode = mx::Mode::Command;
    bool m_value = false;
    bool m_showFocusRect = false;
    bool m_handPointer = false;
    qint16 m_mousePointer = mx::PointerDefault;
    QImage m_mouseIcon;
    QImage m_pictureNormal;
    QImage m_pictureHot;
    QImage m_pictureDown;
    mx::PictureAlign m_pictureAlign = mx::PictureAlign::LeftOfCaption;
    bool m_pictureShadow = false;
    mx::PictureEffect m_pictureEffectOnOver = mx::PictureEffect::Brighten;
    mx::PictureEffect m_pictureEffectOnDown = mx::PictureEffect::Darken;
    bool m_picturePushOnHover = false;
    quint8 m_pictureOpacity = 255;
    quint8 m_pictureOpacityOnOver = 255;
    mx::DisabledPictureMode m_disabledPictureMode = mx::DisabledPictureMode::Faded;
    bool m_useMaskColor = true;
    quint32 m_maskColor = 0xE0E0E0;
    qint32 m_dropDownSymbol = 0;
    bool m_dropDownSeparator = false;
    QString m_toolTip;
    QString m_tooltipTitle;
    mx::ToolTipIcon m_toolTipIcon = mx::ToolTipIcon::None;
    mx::ToolTipType m_toolTipType = mx::ToolTipType::Standard;
    quint32 m_tooltipBackColor = 0;
    bool m_rightToLeft = false;
    bool m_tooltipRightToLeft = false;
    QChar m_accessKey;
};
