// The GBK line reader, on bytes and on a file with and without a size limit, and the last
// line read from the file's end.

#include "support/FuzzInput.h"

#include "platform/AnsiDecoder.h"
#include "platform/AnsiText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The table decoder promises the converter's result for any bytes.
    if (platform::AnsiDecoder()(bytes) != platform::fromAnsi(bytes))
        fuzz::fail("the table decoder and the converter disagree");
    const QStringList lines = platform::splitAnsiLines(bytes);
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\r')))
            fuzz::fail("a line holds a CR");
        for (const QChar c : line.left(64))
            (void)platform::charCode(c);
    }

    const QString path = fuzz::scratchFolder() + QStringLiteral("/text.ini");
    fuzz::writeFile(path, bytes);
    const platform::Result<QStringList> whole = platform::readAnsiLines(path);
    if (!whole || *whole != lines)
        fuzz::fail("the file reads otherwise than its bytes");
    const platform::Result<QString> last = platform::readLastAnsiLine(path);
    if (!last || *last != (lines.isEmpty() ? QString() : lines.last()))
        fuzz::fail("the last line read from the end differs");
    if (!platform::readLastAnsiLine(path, 5).ok())
        fuzz::fail("a long last line is not read");
    const qint64 limit = 16;
    const platform::Result<QStringList> limited = platform::readAnsiLines(path, limit);
    if (limited.ok() != (bytes.size() <= limit))
        fuzz::fail("the size limit was not kept");
    return 0;
}
