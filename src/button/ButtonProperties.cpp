/*
 * Turns button property bags into a versioned JSON file and back. A bag is a list of typed entries
 * kept in write order, with keys matched without regard to case. A file holds several bags, each
 * under a control name, and each entry in the JSON carries a "type" tag so that its value can be
 * rebuilt with the right QVariant type. fromJson builds its result in a local list and replaces
 * the stored controls only when every control and entry decodes, so a failed load changes nothing.
 * save and load add the platform's atomic write and regular-file read around toJson and fromJson,
 * and the file also holds the description table for property browsers.
 */
#include "button/ButtonProperties.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Both values must match exactly on load, so a file of any other format tag or version is rejected
// as a whole.
const QString kFormat = QStringLiteral("orvalin-button-properties");
constexpr int kVersion = 1;

// Treats every listed integer width, signed or unsigned, as one kind, so sameValue compares them
// by numeric value and encodeEntry tags them "i32". Bool is not in the list, so it keeps its own
// handling.
bool isInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Error out-parameters are optional, so every failure message goes through this null check.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// PNG keeps the alpha channel, and base64 makes the bytes safe to store in a JSON string.
QString encodePicture(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Short is matched before the general integer case, so a qint16 keeps its "i16" tag and reads back
// as qint16, while int and the other integer types become "i32". Any type not named here is stored
// as "string" through QVariant::toString. Example: qint16 5 gives {"key": k, "type": "i16",
// "value": 5}.
QJsonObject encodeEntry(const ButtonPropertyBag::Entry& entry) {
    QJsonObject o;
    o.insert(QStringLiteral("key"), entry.key);
    const QVariant& v = entry.value;
    QString type;
    QJsonValue value;
    switch (v.typeId()) {
    case QMetaType::Short:
        type = QStringLiteral("i16");
        value = v.toInt();
        break;
    case QMetaType::Bool:
        type = QStringLiteral("bool");
        value = v.toBool();
        break;
    case QMetaType::QFont:
        type = QStringLiteral("font");
        value = v.value<QFont>().toString();
        break;
    case QMetaType::QImage:
        type = QStringLiteral("picture");
        value = encodePicture(v.value<QImage>());
        break;
    default:
        if (isInteger(v)) {
            type = QStringLiteral("i32");
            // QJsonValue has no 32-bit integer constructor, and going through qint64 keeps
            // unsigned values from being cast to a negative int.
            value = qint64(v.toLongLong());
        } else {
            type = QStringLiteral("string");
            value = v.toString();
        }
        break;
    }
    o.insert(QStringLiteral("type"), type);
    o.insert(QStringLiteral("value"), value);
    return o;
}

// JSON numbers arrive as doubles, so a value counts as an integer only when it has no fractional
// part and lies within [low, high]. Example: 12 passes for i32, 12.5 fails, and 40000 fails the
// i16 range (at most 32767).
bool integralInRange(const QJsonValue& v, double low, double high, qint64* out) {
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (std::floor(d) != d || d < low || d > high)
        return false;
    *out = qint64(d);
    return true;
}

// Turns one stored entry back into a typed value; false when the entry is damaged.
bool decodeEntry(const QJsonObject& o, ButtonPropertyBag::Entry* entry, QString* why) {
    const QJsonValue key = o.value(QStringLiteral("key"));
    const QString type = o.value(QStringLiteral("type")).toString();
    const QJsonValue value = o.value(QStringLiteral("value"));
    // An empty or non-string key is rejected here, because the bag matches keys by text and an
    // empty key could never be asked for.
    if (!key.isString() || key.toString().isEmpty()) {
        *why = QStringLiteral("entry without a key");
        return false;
    }
    entry->key = key.toString();
    qint64 n = 0;
    if (type == QLatin1String("i32")) {
        if (!integralInRange(value, std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max(), &n)) {
            *why = QStringLiteral("not a 32-bit integer");
            return false;
        }
        // Storing the value as qint32 gives the QVariant type Int, which encodeEntry writes back
        // as "i32" on the next save.
        entry->value = QVariant::fromValue(qint32(n));
    } else if (type == QLatin1String("i16")) {
        if (!integralInRange(value, std::numeric_limits<qint16>::min(),
                             std::numeric_limits<qint16>::max(), &n)) {
            *why = QStringLiteral("not a 16-bit integer");
            return false;
        }
        // Storing the value as qint16 gives the type Short, so the "i16" tag survives a save and
        // load cycle.
        entry->value = QVariant::fromValue(qint16(n));
    } else if (type == QLatin1String("bool")) {
        if (!value.isBool()) {
            *why = QStringLiteral("not a boolean");
            return false;
        }
        entry->value = value.toBool();
    } else if (type == QLatin1String("string")) {
        if (!value.isString()) {
            *why = QStringLiteral("not a string");
            return false;
        }
        entry->value = value.toString();
    } else if (type == QLatin1String("font")) {
        QFont font;
        // Both a non-string value and text that QFont cannot parse count as damage.
        if (!value.isString() || !font.fromString(value.toString())) {
            *why = QStringLiteral("not a font");
            return false;
        }
        entry->value = font;
    } else if (type == QLatin1String("picture")) {
        // The base64 text is decoded before the isString check. A non-string value gives empty
        // bytes here and is then rejected by that check.
        const QByteArray png = QByteArray::fromBase64(value.toString().toLatin1());
        QImage image;
        if (!value.isString() || !image.loadFromData(png, "PNG")) {
            *why = QStringLiteral("not a picture");
            return false;
        }
        entry->value = image;
    } else {
        *why = QStringLiteral("unknown type \"%1\"").arg(type);
        return false;
    }
    return true;
}

} // namespace

// ---- ButtonPropertyBag ----

bool ButtonPropertyBag::sameValue(const QVariant& a, const QVariant& b) {
    // Integers of different widths compare by value, so a qint16 0 read from a file equals an int
    // 0 default.
    if (isInteger(a) && isInteger(b))
        return a.toLongLong() == b.toLongLong();
    // Apart from integers, different types are never equal, so a QString default never matches a
    // bool or a number.
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QImage: {
        const QImage x = a.value<QImage>();
        const QImage y = b.value<QImage>();
        // Two null images are equal, and a null image never equals a non-null one. This avoids a
        // pixel comparison when either image is missing.
        if (x.isNull() || y.isNull())
            return x.isNull() == y.isNull();
        return x == y;
    }
    case QMetaType::QFont:
        return a.value<QFont>() == b.value<QFont>();
    case QMetaType::Bool:
        return a.toBool() == b.toBool();
    case QMetaType::QString:
        return a.toString() == b.toString();
    default:
        // Any other type falls back to QVariant's own equality.
        return a == b;
    }
}

void ButtonPropertyBag::writeProperty(const QString& key, const QVariant& value,
                                      const QVariant& defaultValue) {
    // Writing a value equal to its default removes any stored entry, so the bag keeps only the
    // values that differ. With no default given, the value is always written.
    if (defaultValue.isValid() && sameValue(value, defaultValue)) {
        remove(key);
        return;
    }
    // An existing key is overwritten in place, keeping its first spelling and its position in the
    // write order.
    for (Entry& e : m_entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    // New keys go at the end, which keeps the JSON output in write order.
    m_entries.append({key, value});
}

// Returns the first entry whose key matches without regard to case. A value stored under any other
// type is returned as it is.
QVariant ButtonPropertyBag::readProperty(const QString& key, const QVariant& defaultValue) const {
    for (const Entry& e : m_entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return e.value;
    }
    return defaultValue;
}

bool ButtonPropertyBag::contains(const QString& key) const {
    for (const Entry& e : m_entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Removes every entry whose key matches without regard to case.
void ButtonPropertyBag::remove(const QString& key) {
    m_entries.removeIf(
        [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

// Keys come back in write order, with the spelling used when each key was first stored.
QStringList ButtonPropertyBag::keys() const {
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.key;
    return out;
}

// ---- ButtonPropertyFile ----

QStringList ButtonPropertyFile::names() const {
    // Names come back in file order, with their stored spelling.
    QStringList out;
    for (const auto& c : m_controls)
        out << c.first;
    return out;
}

// Matches names without regard to case, like control() and bag().
bool ButtonPropertyFile::contains(const QString& name) const {
    return names().contains(name, Qt::CaseInsensitive);
}

// The first matching name wins. The returned reference points into the QList, so appending another
// control can move the bag and leave the reference dangling.
ButtonPropertyBag& ButtonPropertyFile::control(const QString& name) {
    for (auto& c : m_controls) {
        if (c.first.compare(name, Qt::CaseInsensitive) == 0)
            return c.second;
    }
    // A missing name gets an empty bag, appended under the spelling given by the caller.
    m_controls.append({name, ButtonPropertyBag()});
    return m_controls.last().second;
}

// Returns a copy, and unlike control() it never adds an entry, so reading an unknown name leaves
// the file unchanged.
ButtonPropertyBag ButtonPropertyFile::bag(const QString& name) const {
    for (const auto& c : m_controls) {
        if (c.first.compare(name, Qt::CaseInsensitive) == 0)
            return c.second;
    }
    return {};
}

// Controls are written in stored order and entries in their write order, so saving the same data
// twice gives the same text.
QByteArray ButtonPropertyFile::toJson() const {
    QJsonArray controls;
    for (const auto& c : m_controls) {
        QJsonArray properties;
        for (const auto& e : c.second.entries())
            properties.append(encodeEntry(e));
        QJsonObject control;
        control.insert(QStringLiteral("name"), c.first);
        control.insert(QStringLiteral("properties"), properties);
        controls.append(control);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("controls"), controls);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ButtonPropertyFile::fromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Syntax errors and a root that is not an object both fail the load. For a valid array root,
    // errorString reports no error, so only the prefix of the message says what went wrong.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        setError(error, QStringLiteral("not a property file: %1").arg(parseError.errorString()));
        return false;
    }
    const QJsonObject root = doc.object();
    // A missing version reads as 0 through toInt and is rejected like any other version.
    if (root.value(QStringLiteral("format")).toString() != kFormat ||
        root.value(QStringLiteral("version")).toInt() != kVersion) {
        setError(error, QStringLiteral("unknown property file format or version"));
        return false;
    }
    // The result is built here first, so any failure below returns while m_controls still holds
    // the old data.
    QList<QPair<QString, ButtonPropertyBag>> controls;
    const QJsonValue list = root.value(QStringLiteral("controls"));
    if (!list.isArray()) {
        setError(error, QStringLiteral("property file without controls"));
        return false;
    }
    for (const QJsonValue& cv : list.toArray()) {
        // A control that is not an object becomes an empty object, then fails the name check
        // below.
        const QJsonObject c = cv.toObject();
        const QString name = c.value(QStringLiteral("name")).toString();
        const QJsonValue props = c.value(QStringLiteral("properties"));
        if (name.isEmpty() || !props.isArray()) {
            setError(error, QStringLiteral("control without a name or properties"));
            return false;
        }
        ButtonPropertyBag bag;
        for (const QJsonValue& pv : props.toArray()) {
            ButtonPropertyBag::Entry entry;
            QString why;
            if (!pv.isObject() || !decodeEntry(pv.toObject(), &entry, &why)) {
                // The message names the place as control.key, for example "mxbutton1.Caption: not
                // a string". The key is empty when the entry itself is not an object.
                setError(error, QStringLiteral("%1.%2: %3")
                                    .arg(name, pv.toObject().value("key").toString(), why));
                return false;
            }
            // No default is passed, so every entry is stored. Keys that differ only in case merge
            // into the first one, and the last value wins.
            bag.writeProperty(entry.key, entry.value);
        }
        // Duplicate control names are kept as separate entries, but control() and bag() only ever
        // find the first of them.
        controls.append({name, bag});
    }
    // Replaces the stored controls only once everything has decoded.
    m_controls = controls;
    return true;
}

bool ButtonPropertyFile::save(const QString& path, QString* error) const {
    // writeFileAtomically returns a Result that tests false on failure, and its message is copied
    // only when the caller asked for one.
    const platform::Result<> written = platform::writeFileAtomically(path, toJson());
    if (!written && error)
        *error = written.message();
    return written.ok();
}

bool ButtonPropertyFile::load(const QString& path, QString* error) {
    // Read failures report the platform helper's message. A successful read goes on to fromJson,
    // which adds its own checks.
    const platform::Result<platform::FileBytes> read = platform::readRegularFile(path);
    if (!read) {
        setError(error, read.message());
        return false;
    }
    return fromJson(read->bytes, error);
}

QString buttonMemberDescription(const QString& member) {
    // The table is built once on first call. The QHash lookup is case-sensitive, unlike the
    // property keys.
    static const QHash<QString, QString> descriptions = {
        {"SetPopupMenu", "Sets a dropdown menu to the button."},
        {"UnsetPopupMenu", "Unsets a popupmenu that was previously set for that button."},
        {"OpenWebsite", "Opens a website specified by URL"},
        {"BackColor", "Returns/sets the background color used for the button."},
        {"ButtonStyle", "Returns/sets a value to determine the style used to draw the button."},
        {"Caption", "Returns/sets the text displayed in the button."},
        {"CaptionAlign", "Returns/Sets the position of the Caption."},
        {"DropDownSymbol", "Returns/Sets the Symbol to be used for displaying PopupMenu."},
        {"DropDownSeparator", "Returns/Sets the value whether to display DropDown Separator."},
        {"DisabledPictureMode",
         "Returns/Sets the effect to be used for picture when button is disabled."},
        {"Enabled", "Returns/sets a value to determine whether the button can respond to events."},
        {"Font", "Returns/sets the Font used to display text on the button."},
        {"ForeColor", "Returns/sets the text color of the button caption."},
        {"ForeColorHover",
         "Returns/sets the text color of the button caption when Mouse is over the control."},
        {"HandPointer", "Returns/sets a value to determine whether the control uses the system's "
                        "hand pointer as its cursor."},
        {"hWnd", "Returns a handle that uniquely identifies the control."},
        {"MaskColor", "Returns/sets a color in a button's picture to be transparent."},
        {"Mode", "Returns/sets the type of control the button will observe."},
        {"MouseIcon", "Sets a custom mouse icon for the button."},
        {"MousePointer",
         "Returns/sets the type of mouse pointer displayed when cursor over the button."},
        {"PictureNormal", "Returns/sets the picture displayed on a normal state button."},
        {"PictureHot", "Returns/sets the picture displayed when the cursor is over the control."},
        {"PictureDown", "Returns/sets the picture displayed when the control is pressed down or in "
                        "checked state."},
        {"PictureAlign",
         "Returns/sets a value to determine where to draw the picture in the button."},
        {"PictureShadow", "Returns/Sets a value to determine whether to display Picture Shadow"},
        {"PictureEffectOnOver",
         "Returns/Sets the Picture Effects to be applied when the mouseis over the control."},
        {"PictureEffectOnDown",
         "Returns/Sets the Picture Effects to be applied when the Button is pressed down."},
        {"PicturePushOnHover", "Returns/Sets a value to determine whether to Push picture when "
                               "Mouse is over the control."},
        {"PictureOpacity", "Returns/Sets a byte value to control the Opacity of the Picture."},
        {"PictureOpacityOnOver", "Returns/Sets a byte value to control the Opacity of the Picture "
                                 "when Mouse is over the button."},
        {"RightToLeft", "Returns/Sets a value to determine whether to display text in RTL mode."},
        {"CaptionEffects", "Returns/Sets the Special Effects apply to the caption."},
        {"ShowFocusRect", "Returns/Sets a value to show Focusrect when the button has focus"},
        {"UseMaskColor", "Returns/sets a value to determine whether to use MaskColor to create "
                         "transparent areas of the picture."},
        {"Value", "Returns/sets the value or state of the button."},
        {"TooltipTitle", "Returns/Sets the text displayed in the title of the tooltip."},
        {"ToolTip", "Returns/Sets the text displayed when mouse is paused over the control."},
        {"TooltipBackColor", "Returns/Sets color to be displayed in the tooltip."},
        {"ToolTipIcon", "Returns/Sets an icon value to be displayed in the tooltip."},
        {"ToolTipType", "Returns/Sets the Style of the tooltip."},
        {"ColorScheme", "Returns/Sets the ColorScheme to be used for the Background color."},
        {"Click", "Occurs when the user presses and then releases a mouse button over the button."},
        {"DblClick", "Occurs when the user clicks over the button twice."},
        {"MouseEnter", "Occrus when the cursor moves around the button for the first time."},
        {"MouseLeave", "Occurs when the cursor leaves/moves outside the button."},
        {"MouseMove", "Occurs when the cursor moves over the button."},
        {"MouseUp",
         "Occurs when the user releases the mouse button while the button has the focus."},
        {"MouseDown",
         "Occurs when the user presses the mouse button while the button has the focus."},
        {"KeyDown", "Occurs when the user presses a key while the button has the focus."},
        {"KeyUp", "Occurs when the user releases a key while the button has the focus."},
        {"KeyPress", "Occurs when the user presses and releases an ANSI key."},
    };
    // QHash::value gives an empty QString for a member that is not in the table.
    return descriptions.value(member);
}
