#include "platform/AnsiText.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {
constexpr const char* kCodec = "GBK";
}

QByteArray toAnsi(const QString& text, bool* lossless) {
    QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (lossless)
        *lossless = !encoder.hasError();
    return bytes;
}

QString fromAnsi(const QByteArray& bytes) {
    QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

qint16 charCode(QChar c) {
    bool lossless = false;
    const QByteArray bytes = toAnsi(QString(c), &lossless);
    if (!lossless || bytes.isEmpty() || bytes.size() > 2)
        return qint16('?');
    const int lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1)
        return static_cast<qint16>(lead);
    const int trail = static_cast<unsigned char>(bytes[1]);
    return static_cast<qint16>(lead * 256 + trail - 65536);
}

QStringList splitAnsiLines(const QByteArray& bytes) {
    // GBK trail bytes never take the values of CR or LF, so splitting the raw bytes is safe.
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        if (bytes[i] == '\r') {
            lines << fromAnsi(bytes.mid(start, i - start));
            i += (i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines << fromAnsi(bytes.mid(start));
    return lines;
}

Result<QStringList> readAnsiLines(const QString& path, qint64 maxBytes) {
    const Result<FileBytes> read = readRegularFile(path, maxBytes);
    if (!read)
        return failure(read.message(), read.reason());
    return splitAnsiLines(read->bytes);
}

Result<QString> readLastAnsiLine(const QString& path, qint64 maxLineBytes) {
    // The file's last few kilobytes nearly always hold the whole last line; only a longer line
    // needs the full window.
    const qint64 firstWindow = qMin<qint64>(maxLineBytes, 4096);
    for (const qint64 window : {firstWindow, maxLineBytes}) {
        // The longest line shown, its line end, and the byte before it (the previous line end).
        const Result<FileBytes> read = readRegularFileTail(path, window + 3);
        if (!read)
            return failure(read.message(), read.reason());
        QByteArray tail = read->bytes;
        const bool wholeFile = tail.size() == read->fileSize;
        if (tail.isEmpty())
            return QString();
        // The line end of the last line (a last line without one still counts).
        if (tail.endsWith("\r\n"))
            tail.chop(2);
        else if (tail.endsWith('\r'))
            tail.chop(1);
        const qsizetype lastEnd = tail.lastIndexOf('\r');
        if (lastEnd < 0 && !wholeFile && window < maxLineBytes)
            continue; // the line may begin before these bytes
        qsizetype start = 0;
        if (lastEnd >= 0)
            start = lastEnd + (lastEnd + 1 < tail.size() && tail[lastEnd + 1] == '\n' ? 2 : 1);
        else if (!wholeFile)
            start = qMax<qsizetype>(0, tail.size() - maxLineBytes); // a longer line shows its end
        return fromAnsi(tail.mid(start));
    }
    return QString();
}

Result<> writeAnsiLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toAnsi(line);
        bytes += "\r\n";
    }
    return writeFileAtomically(path, bytes);
}

} // namespace platform
