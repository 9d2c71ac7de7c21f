#include "update/PageText.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// A declaration belongs in the head; the start of the page is enough to find it.
constexpr qsizetype kHeadBytes = 4096;

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // the decoding runs on conversion
    return !decoder.hasError();
}

QString decodeAs(const QByteArray& charset, const QByteArray& body, bool* known) {
    QStringDecoder decoder(charset.constData());
    *known = decoder.isValid();
    return *known ? decoder.decode(body) : QString();
}

} // namespace

QByteArray declaredCharset(const QByteArray& body) {
    static const QRegularExpression meta(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:\\-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(body.left(kHeadBytes));
    const QRegularExpressionMatch match = meta.match(head);
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

QString decodePage(const QByteArray& body) {
    QByteArray charset = declaredCharset(body);
    // Pages that say gb2312 are written in its superset in practice.
    if (charset == "gb2312" || charset == "gb_2312-80" || charset == "x-gbk")
        charset = "GBK";
    if (!charset.isEmpty()) {
        bool known = false;
        const QString text = decodeAs(charset, body, &known);
        if (known)
            return text;
    }
    bool known = false;
    return isValidUtf8(body) ? QString::fromUtf8(body) : decodeAs("GBK", body, &known);
}
