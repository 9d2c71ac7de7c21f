#include "platform/AnsiText.h"

#include "platform/AtomicFile.h"

#include <QFile>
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

TextLines readAnsiLines(const QString& path, qint64 maxBytes) {
    TextLines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return result;
    }
    QByteArray bytes;
    if (maxBytes >= 0) {
        bytes = file.read(maxBytes + 1);
        if (bytes.size() > maxBytes) {
            result.error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes);
            return result;
        }
    } else {
        bytes = file.readAll();
    }
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    result.ok = true;
    result.lines = splitAnsiLines(bytes);
    return result;
}

Result writeAnsiLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toAnsi(line);
        bytes += "\r\n";
    }
    return writeFileAtomically(path, bytes);
}

} // namespace platform
