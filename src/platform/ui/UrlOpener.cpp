#include "platform/ui/UrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QString& address) override {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty())
            return QProcess::startDetached(opener, {address});
        return QDesktopServices::openUrl(QUrl::fromUserInput(address));
    }
};

UrlOpener*& current() {
    static UrlOpener* opener = nullptr;
    return opener;
}

} // namespace

UrlOpener& urlOpener() {
    static DesktopUrlOpener desktop;
    return current() ? *current() : desktop;
}

void setUrlOpener(UrlOpener* opener) {
    current() = opener;
}

bool openUrl(const QString& address) {
    return urlOpener().open(address);
}

} // namespace platform
