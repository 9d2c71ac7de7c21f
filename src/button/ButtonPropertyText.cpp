/*
 * Sets single button properties from text. Each property name, lower-cased, maps in one table to a
 * Writer. The Writer parses the text and, only when it parses, calls the model's setter or assigns
 * a run-time field, so a bad value leaves the model untouched. Integers go through parseInteger,
 * optionally matched first against a table of lower-case member names; flags go through parseBool,
 * and pictures are loaded from a file path. The table is built on the first lookup, and
 * setButtonPropertyFromText and applyButtonPropertyAssignment are the only functions reachable
 * outside this file.
 */
#include "button/ButtonPropertyText.h"

#include "button/ButtonContent.h"

#include <QFont>
#include <QHash>
#include <QImageReader>

#include <functional>
#include <optional>

namespace {

using Names = QHash<QString, qint32>; // lower-case member name -> value

// An optional sign, then decimal digits or "0x" and hex digits, and nothing else. The
// magnitude is accumulated unsigned with an overflow check, so no text can overflow and a
// sign inside the digits ("0x-5") is refused.
std::optional<qint64> parseInteger(const QString& text, const Names& names = {}) {
    // A member name is tried before any numeric parse, on the trimmed, lower-cased text:
    // "HoverFlat" gives 12 from kStyles.
    const QString t = text.trimmed();
    if (const auto it = names.constFind(t.toLower()); it != names.cend())
        return *it;
    qsizetype i = 0;
    bool negative = false;
    // At most one sign is taken; a second one, as in "--5", later fails as a non-digit.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    int base = 10;
    // The prefix is matched case-insensitively, so "0X1f" reads as 31, and "-0x10" gives -16.
    if (t.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    // Nothing after the sign or prefix, as in "", "-" or "0x", is not a number.
    if (i == t.size())
        return std::nullopt;
    constexpr quint64 limit = quint64(1) << 63; // the magnitude of INT64_MIN
    quint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Refuses the digit when magnitude * base + digit would exceed 2^63, rearranged so the
        // test itself cannot overflow. In base 10, 922337203685477580 followed by 9 fails, while
        // followed by 8 it reaches exactly the limit.
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    // Exactly 2^63 is valid only as INT64_MIN, so without a minus sign it is refused.
    if (!negative && magnitude == limit)
        return std::nullopt;
    // Negating in unsigned arithmetic keeps INT64_MIN representable without overflow.
    return negative ? qint64(~magnitude + 1) : qint64(magnitude);
}

// Accepts -2147483648 through 4294967295 and keeps the low 32 bits: "0xFFFFFFFF" and "-1" both
// give -1.
std::optional<qint32> parseInt32(const QString& text, const Names& names = {}) {
    const auto v = parseInteger(text, names);
    // Colours are written unsigned (0x80000012), so the whole 32-bit range of both readings
    // is accepted.
    if (!v || *v < -2147483648LL || *v > 0xFFFFFFFFLL)
        return std::nullopt;
    return qint32(quint32(*v));
}

// Case is ignored and surrounding spaces are dropped; anything but true, false, 1 or 0 (such as
// "yes") is refused.
std::optional<bool> parseBool(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// Keys are lower case because lookups lower-case the text first; the values are the numbers cast
// for the setters.
const Names kStyles = {{"standard", 0},    {"flat", 1},        {"roundedgradient", 2},
                       {"shadedpanel", 3}, {"toolbar", 4},     {"warmglow", 5},
                       {"softgrey", 6},    {"lightblue", 7},   {"twoband", 8},
                       {"halfgloss", 9},   {"topband", 10},    {"hoverraised", 11},
                       {"hoverflat", 12},  {"systemtheme", 13}};
const Names kSchemes = {{"blue", 0}, {"olive", 1}, {"silver", 2}, {"custom", 3}};
const Names kCaptionAligns = {{"left", 0}, {"center", 1}, {"right", 2}};
const Names kCaptionEffects = {{"none", 0},   {"raised", 1},       {"sunken", 2},
                               {"shadow", 3}, {"outlinelight", 4}, {"outlinedark", 5}};
const Names kPictureAligns = {{"leftedge", 0},       {"leftofcaption", 1}, {"rightedge", 2},
                              {"rightofcaption", 3}, {"background", 4},    {"topedge", 5},
                              {"abovecaption", 6},   {"bottomedge", 7},    {"belowcaption", 8}};
// Shared by PictureEffectOnOver and PictureEffectOnDown.
const Names kEffects = {{"none", 0}, {"brighten", 1}, {"darken", 2}};
const Names kDisabledModes = {{"faded", 0}, {"greyed", 1}};
const Names kModes = {{"command", 0}, {"check", 1}, {"option", 2}};
const Names kTipTypes = {{"standard", 0}, {"balloon", 1}};
const Names kTipIcons = {{"none", 0}, {"info", 1}, {"warning", 2}, {"error", 3}};
const Names kStates = {{"normal", 0}, {"hot", 1}, {"down", 2}};

// Parses the text and, when it parses, applies it; false when it does not.
using Writer = std::function<bool(ButtonModel&, const QString&)>;

// The name table is captured by reference, and every table passed in is a namespace-scope
// constant. A number is not checked against the table: any value parseInt32 accepts is cast to E.
template <typename E> Writer enumWriter(void (ButtonModel::*set)(E), const Names& names) {
    return [set, &names](ButtonModel& m, const QString& t) {
        const auto v = parseInt32(t, names);
        if (v)
            (m.*set)(static_cast<E>(*v));
        return v.has_value();
    };
}
// No names are used here: a colour is any text parseInt32 accepts, so "0x80000012" passes its bits
// through unchanged.
Writer colorWriter(void (ButtonModel::*set)(quint32)) {
    return [set](ButtonModel& m, const QString& t) {
        const auto v = parseInt32(t);
        if (v)
            (m.*set)(quint32(*v));
        return v.has_value();
    };
}
Writer flagWriter(void (ButtonModel::*set)(bool)) {
    return [set](ButtonModel& m, const QString& t) {
        const auto v = parseBool(t);
        if (v)
            (m.*set)(*v);
        return v.has_value();
    };
}
// Assigns the member directly instead of through a setter, so no setter side effects run.
Writer fieldWriter(bool ButtonModel::*field) {
    return [field](ButtonModel& m, const QString& t) {
        const auto v = parseBool(t);
        if (v)
            m.*field = *v;
        return v.has_value();
    };
}
// Never fails and takes the value untrimmed; an empty value sets an empty text.
Writer textWriter(void (ButtonModel::*set)(const QString&)) {
    return [set](ButtonModel& m, const QString& t) {
        (m.*set)(t);
        return true;
    };
}
// Out-of-range bytes are refused here, whereas Reader::byte clamps them: "256" fails instead of
// becoming 255.
Writer byteWriter(void (ButtonModel::*set)(quint8)) {
    return [set](ButtonModel& m, const QString& t) {
        const auto v = parseInteger(t);
        if (!v || *v < 0 || *v > 255)
            return false;
        (m.*set)(quint8(*v));
        return true;
    };
}
Writer pictureWriter(void (ButtonModel::*set)(const QImage&)) {
    return [set](ButtonModel& m, const QString& t) {
        // Blank text clears the picture rather than failing.
        if (t.trimmed().isEmpty()) {
            (m.*set)(QImage());
            return true;
        }
        QImageReader reader(t.trimmed());
        // The format is read from the trimmed path before read() is called.
        const bool icon = reader.format() == "ico";
        const QImage image = reader.read();
        // An unreadable or missing file fails without calling the setter.
        if (image.isNull())
            return false;
        // An icon file keeps its own transparency and is drawn the way icons are.
        (m.*set)(icon ? mx::markAsIcon(image) : image);
        return true;
    };
}

const QHash<QString, Writer>& writers() {
    // Built on the first call only; C++ runs a function-local static's initialisation once, even
    // when threads race.
    static const QHash<QString, Writer> table = [] {
        QHash<QString, Writer> w;
        auto add = [&w](const char* name, Writer writer) {
            // Names are lower-cased on insertion to match the lower-cased lookup in
            // setButtonPropertyFromText.
            w.insert(QString::fromLatin1(name).toLower(), std::move(writer));
        };
        add("ButtonStyle", enumWriter(&ButtonModel::setButtonStyle, kStyles));
        add("ColorScheme", enumWriter(&ButtonModel::setColorScheme, kSchemes));
        add("Caption", textWriter(&ButtonModel::setCaption));
        add("CaptionAlign", enumWriter(&ButtonModel::setCaptionAlign, kCaptionAligns));
        add("CaptionEffects", enumWriter(&ButtonModel::setCaptionEffects, kCaptionEffects));
        add("Font", [](ButtonModel& m, const QString& t) {
            QFont font;
            // QFont::fromString reports unparsable text, which then leaves the font unchanged.
            if (!font.fromString(t.trimmed()))
                return false;
            m.setFont(font);
            return true;
        });
        add("ForeColor", colorWriter(&ButtonModel::setForeColor));
        add("ForeColorHover", colorWriter(&ButtonModel::setForeColorHover));
        add("BackColor", colorWriter(&ButtonModel::setBackColor));
        add("Enabled", flagWriter(&ButtonModel::setEnabled));
        add("Mode", enumWriter(&ButtonModel::setMode, kModes));
        add("Value", flagWriter(&ButtonModel::setValue));
        add("ShowFocusRect", flagWriter(&ButtonModel::setShowFocusRect));
        add("HandPointer", flagWriter(&ButtonModel::setHandPointer));
        add("MousePointer", [](ButtonModel& m, const QString& t) {
            const auto v = parseInteger(t);
            // A value outside the qint16 range is refused rather than wrapped.
            if (!v || *v < -32768 || *v > 32767)
                return false;
            m.setMousePointer(qint16(*v));
            return true;
        });
        add("MouseIcon", pictureWriter(&ButtonModel::setMouseIcon));
        add("PictureNormal", pictureWriter(&ButtonModel::setPictureNormal));
        add("PictureHot", pictureWriter(&ButtonModel::setPictureHot));
        add("PictureDown", pictureWriter(&ButtonModel::setPictureDown));
        add("PictureAlign", enumWriter(&ButtonModel::setPictureAlign, kPictureAligns));
        add("PictureShadow", flagWriter(&ButtonModel::setPictureShadow));
        add("PictureEffectOnOver", enumWriter(&ButtonModel::setPictureEffectOnOver, kEffects));
        add("PictureEffectOnDown", enumWriter(&ButtonModel::setPictureEffectOnDown, kEffects));
        add("PicturePushOnHover", flagWriter(&ButtonModel::setPicturePushOnHover));
        add("PictureOpacity", byteWriter(&ButtonModel::setPictureOpacity));
        add("PictureOpacityOnOver", byteWriter(&ButtonModel::setPictureOpacityOnOver));
        add("DisabledPictureMode",
            enumWriter(&ButtonModel::setDisabledPictureMode, kDisabledModes));
        add("UseMaskColor", flagWriter(&ButtonModel::setUseMaskColor));
        add("MaskColor", colorWriter(&ButtonModel::setMaskColor));
        add("DropDownSymbol", [](ButtonModel& m, const QString& t) {
            const auto v = parseInt32(t);
            if (v)
                m.setDropDownSymbol(*v);
            return v.has_value();
        });
        add("DropDownSeparator", flagWriter(&ButtonModel::setDropDownSeparator));
        add("ToolTip", textWriter(&ButtonModel::setToolTip));
        add("TooltipTitle", textWriter(&ButtonModel::setTooltipTitle));
        add("ToolTipIcon", enumWriter(&ButtonModel::setToolTipIcon, kTipIcons));
        add("ToolTipType", enumWriter(&ButtonModel::setToolTipType, kTipTypes));
        add("TooltipBackColor", colorWriter(&ButtonModel::setTooltipBackColor));
        add("RightToLeft", flagWriter(&ButtonModel::setRightToLeft));

        // Accepts a kStates name or a number, and assigns the field directly.
        add("state", [](ButtonModel& m, const QString& t) {
            const auto v = parseInt32(t, kStates);
            if (v)
                m.state = static_cast<mx::ButtonState>(*v);
            return v.has_value();
        });
        add("mouseDown", fieldWriter(&ButtonModel::mouseDown));
        add("mouseInside", fieldWriter(&ButtonModel::mouseInside));
        add("hasFocus", fieldWriter(&ButtonModel::hasFocus));
        add("isDefault", fieldWriter(&ButtonModel::isDefault));
        add("parentActive", fieldWriter(&ButtonModel::parentActive));
        add("spaceDown", fieldWriter(&ButtonModel::spaceDown));
        // Width and Height each accept 0 to 10000 and keep the other dimension at its current
        // value.
        add("Width", [](ButtonModel& m, const QString& t) {
            const auto v = parseInteger(t);
            if (!v || *v < 0 || *v > 10000)
                return false;
            m.setClientSize(int(*v), m.height);
            return true;
        });
        add("Height", [](ButtonModel& m, const QString& t) {
            const auto v = parseInteger(t);
            if (!v || *v < 0 || *v > 10000)
                return false;
            m.setClientSize(m.width, int(*v));
            return true;
        });
        return w;
    }();
    return table;
}

} // namespace

bool setButtonPropertyFromText(ButtonModel& model, const QString& name, const QString& value,
                               QString* error) {
    // The name is trimmed and lower-cased for the lookup, but the error text quotes it as given.
    const auto it = writers().constFind(name.trimmed().toLower());
    if (it == writers().cend()) {
        if (error)
            *error = QStringLiteral("unknown button property \"%1\"").arg(name);
        return false;
    }
    // The writer parses and applies in one step, so false means nothing was applied.
    if (!(*it)(model, value)) {
        if (error)
            *error = QStringLiteral("bad value \"%1\" for %2").arg(value, name);
        return false;
    }
    return true;
}

bool applyButtonPropertyAssignment(ButtonModel& model, const QString& assignment, QString* error) {
    // Splitting at the first '=' keeps any later ones in the value: "Caption=a=b" sets Caption to
    // "a=b".
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    // eq is -1 when there is no '=' and 0 for an empty name such as "=5"; both are refused.
    if (eq <= 0) {
        if (error)
            *error = QStringLiteral("expected Name=Value, got \"%1\"").arg(assignment);
        return false;
    }
    // Neither part is trimmed here: the name is trimmed in the lookup, and each writer decides for
    // its value.
    return setButtonPropertyFromText(model, assignment.left(eq), assignment.mid(eq + 1), error);
}
