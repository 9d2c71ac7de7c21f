/*
 * Decodes GBK bytes through a 65,536-entry table filled once from Qt's GBK decoder. A byte below
 * 0x80 maps to itself, and any other byte takes the next byte as its pair. A pair the table lacks
 * sends the whole input back through the decoder.
 */
#include "platform/AnsiDecoder.h"

#include <QStringDecoder>

#include <array>
#include <mutex>

namespace platform {

namespace {

using Table = std::array<char16_t, 65536>; // lead * 256 + trail -> character, 0: not held

const Table& doubleByteTable() {
    static Table table{};
    static std::once_flag once;
    // call_once lets decoders on several threads share the table: the first call fills it and the
    // others wait.
    std::call_once(once, [] {
        QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
        for (int lead = 0x81; lead <= 0xfe; ++lead) {
            for (int trail = 0x40; trail <= 0xfe; ++trail) {
                const char pair[2] = {char(lead), char(trail)};
                const QString c = decoder.decode(QByteArrayView(pair, 2));
                if (c.size() == 1 && c[0] != QChar::ReplacementCharacter)
                    table[size_t(lead * 256 + trail)] = c[0].unicode();
            }
        }
    });
    return table;
}

QString slowDecode(QByteArrayView bytes) {
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

AnsiDecoder::AnsiDecoder() {
    doubleByteTable();
}

QString AnsiDecoder::operator()(QByteArrayView bytes) const {
    const Table& table = doubleByteTable();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype length = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            out[length++] = b;
            continue;
        }
        // A lead byte at the very end looks up 0 and takes the slow path. So does a lead of 0x80
        // or 0xff, since the filling loop never fills those entries.
        const char16_t c = i + 1 < n ? table[size_t(b * 256 + data[i + 1])] : 0;
        if (c == 0)
            return slowDecode(bytes);
        out[length++] = c;
        ++i;
    }
    text.truncate(length);
    return text;
}

} // namespace platform
