#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// Decodes GBK text as fromAnsi() does, many times faster for the common case: characters
// come from a table filled once from the GBK converter; a text with anything the table does
// not hold (a broken or unusual sequence) goes through the converter itself, so the result is
// always the same as fromAnsi(). For files of a million lines.
class AnsiDecoder {
public:
    AnsiDecoder();
    QString operator()(QByteArrayView bytes) const;
};

} // namespace platform
