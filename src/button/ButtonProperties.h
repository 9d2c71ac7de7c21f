#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One control's stored properties: key -> typed value, kept in the order they were written.
// Values are qint32 (int), qint16 (short), bool, QString, QFont or QImage.
class ButtonPropertyBag {
public:
    struct Entry {
        QString key;
        QVariant value;
    };

    // Stores value under key unless it equals defaultValue; a value of another type than the
    // default never equals it, so an empty-string default makes the key always written.
    void writeProperty(const QString& key, const QVariant& value,
                       const QVariant& defaultValue = QVariant());
    // The stored value, or defaultValue when the key is missing.
    QVariant readProperty(const QString& key, const QVariant& defaultValue = QVariant()) const;

    bool contains(const QString& key) const;
    void remove(const QString& key);
    QStringList keys() const;
    const QList<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    static bool sameValue(const QVariant& a, const QVariant& b);

private:
    QList<Entry> m_entries;
};

// Several named controls' property bags, saved to and loaded from one JSON file:
//
//   { "format": "orvalin-button-properties", "version": 1,
//     "controls": [ { "name": "mxbutton1",
//                     "properties": [ { "key": "ButtonStyle", "type": "i32", "value": 12 },
//                                     { "key": "Caption", "type": "string", "value": "" },
//                                     ... ] } ] }
//
// Types: "i32" and "i16" (JSON numbers in range), "bool", "string", "font" (QFont::toString
// text), "picture" (base64 of a PNG, which keeps alpha). Saving is atomic; loading a damaged
// file fails with a message and leaves the store unchanged.
class ButtonPropertyFile {
public:
    QStringList names() const;
    bool contains(const QString& name) const;
    // The bag of a control, created empty (and appended) when missing. The reference stays
    // valid until the next control is added.
    ButtonPropertyBag& control(const QString& name);
    ButtonPropertyBag bag(const QString& name) const;

    QByteArray toJson() const;
    bool fromJson(const QByteArray& json, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;
    bool load(const QString& path, QString* error = nullptr);

private:
    QList<QPair<QString, ButtonPropertyBag>> m_controls;
};

// One-line descriptions of the control's members for property browsers, or "" when unknown.
QString buttonMemberDescription(const QString& member);
