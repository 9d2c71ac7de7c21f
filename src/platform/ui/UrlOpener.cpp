/*
 * Chooses the process-wide opener on each call: the one stored in the environment if set, else a
 * desktop opener. The desktop opener runs xdg-open detached with the address as its only argument,
 * or uses QDesktopServices when xdg-open is not on the path.
 */
#include "platform/ui/UrlOpener.h"

#include "platform/Environment.h"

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

} // namespace

UrlOpener& urlOpener() {
    static DesktopUrlOpener desktop;
    UrlOpener* chosen = environment().urlOpener;
    // Checked on every call, so setUrlOpener takes effect at once.
    return chosen ? *chosen : desktop;
}

void setUrlOpener(UrlOpener* opener) {
    environment().urlOpener = opener;
}

bool openUrl(const QString& address) {
    return urlOpener().open(address);
}

} // namespace platform
