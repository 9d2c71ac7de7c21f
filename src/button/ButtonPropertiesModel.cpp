// Saving and loading a ButtonModel through a property bag.
#include "button/ButtonModel.h"
#include "button/ButtonProperties.h"

#include <algorithm>
#include <limits>

namespace {

// Only integer variants count as numbers. Bool, Double and String values fail here, so the typed
// reads below fall back to their defaults.
bool isNumber(const QVariant& v) {
    return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Short ||
           v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt ||
           v.typeId() == QMetaType::UShort || v.typeId() == QMetaType::ULongLong;
}

// Typed reads: a missing key, or a value of the wrong kind, gives the read default.
class Reader {
public:
    // Keeps a reference to the bag, so the bag must outlive the reader.
    explicit Reader(const ButtonPropertyBag& bag) : m_bag(bag) {}

    // Reads any integer variant as 64 bits, then narrows it. Example: a UInt 0x80000012
    // (2147483666) lies above the qint32 maximum but within quint32, so its bits are kept and it
    // returns -2147483630. A value below the qint32 minimum or above the quint32 maximum returns
    // def.
    qint32 i32(const char* key, qint32 def) const {
        const QVariant v = m_bag.readProperty(QLatin1String(key));
        if (!isNumber(v))
            return def;
        const qint64 n = v.toLongLong();
        // Colours above 0x7FFFFFFF may have been stored unsigned by another writer.
        if (n > std::numeric_limits<qint32>::max() && n <= std::numeric_limits<quint32>::max())
            return qint32(quint32(n));
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return def;
        return qint32(n);
    }
    // The default goes through qint32 and back unchanged, so colours above 0x7FFFFFFF keep their
    // bits both ways.
    quint32 color(const char* key, quint32 def) const { return quint32(i32(key, qint32(def))); }
    // Unlike i32 there is no unsigned reading: 40000 is outside qint16 and gives def.
    qint16 i16(const char* key, qint16 def) const {
        const QVariant v = m_bag.readProperty(QLatin1String(key));
        if (!isNumber(v))
            return def;
        const qint64 n = v.toLongLong();
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            return def;
        return qint16(n);
    }
    // A byte read through a 16-bit integer: out-of-range values are limited, not wrapped.
    quint8 byte(const char* key, quint8 def) const {
        // Example: 300 becomes 255 and -5 becomes 0, but 40000 fails inside i16 and gives the
        // default before clamping.
        return quint8(std::clamp<int>(i16(key, def), 0, 255));
    }
    // A Bool is taken as is and an integer is true when nonzero; strings and other kinds give def.
    bool flag(const char* key, bool def) const {
        const QVariant v = m_bag.readProperty(QLatin1String(key));
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        return isNumber(v) ? v.toLongLong() != 0 : def;
    }
    QString text(const char* key, const QString& def) const {
        const QVariant v = m_bag.readProperty(QLatin1String(key));
        // Only a real string counts, so a stored empty string stays empty rather than taking the
        // default.
        return v.typeId() == QMetaType::QString ? v.toString() : def;
    }
    QFont font(const char* key, const QFont& def) const {
        const QVariant v = m_bag.readProperty(QLatin1String(key));
        return v.typeId() == QMetaType::QFont ? v.value<QFont>() : def;
    }
    // There is no default parameter: a missing or non-image value gives a null image.
    QImage picture(const char* key) const {
        const QVariant v = m_bag.readProperty(QLatin1String(key));
        return v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage();
    }

private:
    const ButtonPropertyBag& m_bag;
};

// Read and write both use this as the Caption default, keeping the two in step.
const QString kCaptionDefault = QStringLiteral("mxbutton");

// Casts without a range check, so any stored number becomes an enumeration value.
template <typename E> E asEnum(qint32 v) {
    return static_cast<E>(v);
}
template <typename E> qint32 fromEnum(E v) {
    return static_cast<qint32>(v);
}

} // namespace

void ButtonModel::readProperties(const ButtonPropertyBag& bag) {
    // Bumped before anything else. ButtonRedrawCache keys its entries on this generation, so every
    // earlier drawing stops matching.
    ++propertyGeneration;
    const Reader r(bag);
    // The system colour defaults are translated at each read, so a missing colour key takes the
    // current system value.
    const quint32 buttonFace = mx::translateColor(mx::SysButtonFace);
    const quint32 buttonText = mx::translateColor(mx::SysButtonText);
    m_buttonStyle = asEnum<mx::ButtonStyle>(r.i32("ButtonStyle", 1));
    m_showFocusRect = r.flag("ShowFocusRect", false);
    m_enabled = r.flag("Enabled", true);
    m_font = r.font("Font", ambientFont);
    m_backColor = r.color("BackColor", buttonFace);
    m_caption = r.text("Caption", kCaptionDefault);
    m_foreColor = r.color("ForeColor", buttonText);
    m_foreColorHover = r.color("ForeColorHover", buttonText);
    m_mode = asEnum<mx::Mode>(r.i32("Mode", 0));
    m_value = r.flag("Value", false);
    m_mousePointer = r.i16("MousePointer", 0);
    m_handPointer = r.flag("HandPointer", false);
    m_mouseIcon = r.picture("MouseIcon");
    m_pictureNormal = r.picture("PictureNormal");
    m_pictureHot = r.picture("PictureHot");
    m_pictureDown = r.picture("PictureDown");
    m_pictureAlign = asEnum<mx::PictureAlign>(r.i32("PictureAlign", 1));
    m_pictureEffectOnOver = asEnum<mx::PictureEffect>(r.i32("PictureEffectOnOver", 1));
    m_pictureEffectOnDown = asEnum<mx::PictureEffect>(r.i32("PictureEffectOnDown", 2));
    m_picturePushOnHover = r.flag("PicturePushOnHover", false);
    m_pictureShadow = r.flag("PictureShadow", false);
    m_pictureOpacity = r.byte("PictureOpacity", 255);
    m_pictureOpacityOnOver = r.byte("PictureOpacityOnOver", 255);
    m_disabledPictureMode = asEnum<mx::DisabledPictureMode>(r.i32("DisabledPictureMode", 0));
    m_captionEffects = asEnum<mx::CaptionEffects>(r.i32("CaptionEffects", 0));
    m_useMaskColor = r.flag("UseMaskColor", true);
    m_maskColor = r.color("MaskColor", 0xE0E0E0);
    m_captionAlign = asEnum<mx::CaptionAlign>(r.i32("CaptionAlign", 1));
    m_toolTip = r.text("ToolTip", QString());
    m_toolTipType = asEnum<mx::ToolTipType>(r.i32("TooltipType", 0));
    m_toolTipIcon = asEnum<mx::ToolTipIcon>(r.i32("TooltipIcon", 0));
    m_tooltipTitle = r.text("TooltipTitle", QString());
    m_tooltipBackColor = r.color("TooltipBackColor", mx::translateColor(mx::SysInfoBackground));
    // One stored key sets both the control's direction and the tooltip's.
    m_rightToLeft = m_tooltipRightToLeft = r.flag("RightToLeft", false);
    m_dropDownSymbol = r.i32("DropDownSymbol", 0);
    m_dropDownSeparator = r.flag("DropDownSeparator", false);
    m_colorScheme = asEnum<mx::ColorScheme>(r.i32("ColorScheme", 0));

    // The control window follows the loaded state.
    m_accessKey = deriveAccessKey(m_caption);
    // The hand cursor is used only when it is both asked for and available. Otherwise the request
    // itself is cleared, so writeProperties then stores HandPointer as false.
    handCursor = m_handPointer && handCursorAvailable;
    if (m_handPointer && !handCursorAvailable)
        m_handPointer = false;
    windowStateChanged();
    handleResize();
}

// Each key is passed, as its default, the same value readProperties falls back to for it;
// CaptionEffects below is the exception.
void ButtonModel::writeProperties(ButtonPropertyBag& bag) const {
    const quint32 buttonFace = mx::translateColor(mx::SysButtonFace);
    const quint32 buttonText = mx::translateColor(mx::SysButtonText);
    // Values go in as qint32 variants, one of the kinds Reader::i32 accepts.
    auto i32 = [&](const char* key, qint32 v, qint32 def) {
        bag.writeProperty(QLatin1String(key), QVariant::fromValue(v), QVariant::fromValue(def));
    };
    // A colour above 0x7FFFFFFF is stored as a negative qint32, and Reader::i32 returns those bits
    // unchanged.
    auto color = [&](const char* key, quint32 v, quint32 def) { i32(key, qint32(v), qint32(def)); };
    // Also used for the two opacity bytes, which widen to qint16 and read back through
    // Reader::byte.
    auto i16 = [&](const char* key, qint16 v, qint16 def) {
        bag.writeProperty(QLatin1String(key), QVariant::fromValue(v), QVariant::fromValue(def));
    };
    auto flag = [&](const char* key, bool v, bool def) {
        bag.writeProperty(QLatin1String(key), v, def);
    };
    auto text = [&](const char* key, const QString& v, const QString& def) {
        bag.writeProperty(QLatin1String(key), v, def);
    };
    auto picture = [&](const char* key, const QImage& v) {
        bag.writeProperty(QLatin1String(key), v, QImage());
    };

    i32("ButtonStyle", fromEnum(m_buttonStyle), 1);
    flag("ShowFocusRect", m_showFocusRect, false);
    flag("Enabled", m_enabled, true);
    // The font goes in as a QFont variant with the ambient font as its default, matching
    // Reader::font.
    bag.writeProperty(QStringLiteral("Font"), m_font, ambientFont);
    color("BackColor", m_backColor, buttonFace);
    // The caption's default is the same text a missing key reads as, so every caption,
    // the empty one included, comes back unchanged.
    text("Caption", m_caption, kCaptionDefault);
    color("ForeColor", m_foreColor, buttonText);
    color("ForeColorHover", m_foreColorHover, buttonText);
    i32("Mode", fromEnum(m_mode), 0);
    flag("Value", m_value, false);
    i16("MousePointer", m_mousePointer, 0);
    flag("HandPointer", m_handPointer, false);
    // Pictures default to a null image, the value Reader::picture gives for a missing key.
    picture("MouseIcon", m_mouseIcon);
    picture("PictureNormal", m_pictureNormal);
    picture("PictureHot", m_pictureHot);
    picture("PictureDown", m_pictureDown);
    i32("PictureAlign", fromEnum(m_pictureAlign), 1);
    i32("PictureEffectOnOver", fromEnum(m_pictureEffectOnOver), 1);
    i32("PictureEffectOnDown", fromEnum(m_pictureEffectOnDown), 2);
    flag("PicturePushOnHover", m_picturePushOnHover, false);
    flag("PictureShadow", m_pictureShadow, false);
    i16("PictureOpacity", m_pictureOpacity, 255);
    i16("PictureOpacityOnOver", m_pictureOpacityOnOver, 255);
    i32("DisabledPictureMode", fromEnum(m_disabledPictureMode), 0);
    // Its default is an empty string, which no number equals: always written.
    bag.writeProperty(QStringLiteral("CaptionEffects"),
                      QVariant::fromValue(fromEnum(m_captionEffects)), QString(""));
    flag("UseMaskColor", m_useMaskColor, true);
    color("MaskColor", m_maskColor, 0xE0E0E0);
    i32("CaptionAlign", fromEnum(m_captionAlign), 1);
    text("ToolTip", m_toolTip, QString(""));
    i32("TooltipType", fromEnum(m_toolTipType), 0);
    i32("TooltipIcon", fromEnum(m_toolTipIcon), 0);
    text("TooltipTitle", m_tooltipTitle, QString(""));
    color("TooltipBackColor", m_tooltipBackColor, mx::translateColor(mx::SysInfoBackground));
    // Only m_rightToLeft is written; readProperties sets the tooltip direction from this same key.
    flag("RightToLeft", m_rightToLeft, false);
    // Stored as a plain number, with no enumeration in between.
    i32("DropDownSymbol", m_dropDownSymbol, 0);
    flag("DropDownSeparator", m_dropDownSeparator, false);
    i32("ColorScheme", fromEnum(m_colorScheme), 0);
}
