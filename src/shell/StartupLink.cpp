#include "shell/StartupLink.h"

#include "platform/Config.h"

#include <QStringDecoder>

namespace {
const QString notFoundMarker = QStringLiteral("无法找到该页");

QString& bannerAddressSlot() {
    static QString address;
    return address;
}

bool& bannerFetchSlot() {
    static bool pending = false;
    return pending;
}
} // namespace

QString bannerAddress() {
    return bannerAddressSlot();
}
void setBannerAddress(const QString& address) {
    bannerAddressSlot() = address;
}
bool bannerFetchPending() {
    return bannerFetchSlot();
}
void setBannerFetchPending(bool pending) {
    bannerFetchSlot() = pending;
}

QString decodeLinkBody(const QByteArray& body) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GBK");
    if (gbk.isValid())
        return gbk.decode(body);
    return QString::fromLatin1(body);
}

QString chooseAdLink(const LinkAnswer& answer, const QString& webHost) {
    if (!answer.arrived || answer.body.isEmpty())
        return QString(); // a failed or empty fetch leaves the address as it was
    const QString text = decodeLinkBody(answer.body);
    if (text.contains(notFoundMarker))
        return platform::hostUrl(webHost, QString());
    // Any other error page is no address: opening its HTML would make no sense.
    if (answer.status < 200 || answer.status >= 300)
        return QString();
    return text; // exactly as received, line end included
}
