/*
 * Fetches the page with platform::fetchTextInBackground and tags each navigation with a generation
 * number, so answers belonging to an earlier navigation are dropped. QTextDocument calls
 * loadResource while laying out the page; it serves pictures already cached and starts one fetch
 * for each new picture name on the page's own host. Each picture that arrives triggers a new
 * layout of the stored HTML. Clicked links are resolved against the page address, and only http or
 * https targets are passed to the desktop.
 */
#include "update/ui/PageView.h"

#include "platform/BackgroundFetch.h"
#include "platform/Config.h"
#include "platform/ui/UrlOpener.h"
#include "update/PageText.h"

#include <QImage>
#include <QPointer>
#include <QScrollBar>

namespace {

// Any other scheme, such as file or data, is rejected, as is an invalid URL.
bool isWebAddress(const QUrl& url) {
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

bool sameHost(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

} // namespace

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
    // Links leave the program: the desktop's browser opens them, never this view or a shell.
    setOpenLinks(false);
    // With both off, anchorClicked is the only path a click takes.
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &PageView::onLinkClicked);
}

QString PageView::unreachablePage() {
    return tr("<html><body><p>公告页面暂时无法打开。</p>"
              "<p>请检查网络连接，稍后再打开本窗口。</p></body></html>");
}

void PageView::navigate(const QString& address) {
    m_address = QUrl(address);
    const int generation = ++m_generation;
    // The QPointer becomes null if the view is destroyed before the answer arrives.
    QPointer<PageView> self(this);
    platform::fetchTextInBackground(address, platform::config().networkTimeoutMs, this,
                                    [self, generation](const platform::HttpTextResult& answer) {
                                        if (!self || generation != self->m_generation)
                                            return;
                                        // Both flags are required, so a partial body is replaced
                                        // by the unreachable page.
                                        if (answer.ok && answer.complete) {
                                            self->showFetchedPage(answer.body);
                                            emit self->pageShown(true);
                                        } else {
                                            // Stored as well as shown, so m_html always holds the
                                            // HTML on display.
                                            self->m_html = unreachablePage();
                                            self->setHtml(self->m_html);
                                            emit self->pageShown(false);
                                        }
                                    });
}

void PageView::showFetchedPage(const QByteArray& body) {
    // Clearing m_requested lets the new page fetch picture names that an earlier page also used.
    m_pictures.clear();
    m_requested.clear();
    m_html = decodePage(body);
    setHtml(m_html);
}

QVariant PageView::loadResource(int type, const QUrl& name) {
    // Nothing is read from this computer on a page's behalf; only pictures from the page's
    // own host are fetched, and those arrive later.
    if (type != QTextDocument::ImageResource)
        return QVariant();
    // Keyed by the name as written in the page, not by the resolved URL.
    const auto known = m_pictures.constFind(name);
    if (known != m_pictures.constEnd())
        return *known;
    const QUrl resolved = m_address.resolved(name);
    // Each name is requested at most once per page, whether its fetch is pending, failed or done,
    // even though every setHtml calls loadResource again.
    if (isWebAddress(resolved) && sameHost(resolved, m_address) && !m_requested.contains(name)) {
        m_requested.insert(name);
        fetchPicture(name, resolved);
    }
    // An empty result leaves the picture out until it arrives.
    return QVariant();
}

void PageView::fetchPicture(const QUrl& name, const QUrl& resolved) {
    // Takes the current generation without raising it, so pictures answered after a new navigate
    // are dropped.
    const int generation = m_generation;
    QPointer<PageView> self(this);
    platform::fetchTextInBackground(
        resolved.toString(), platform::config().networkTimeoutMs, this,
        [self, generation, name](const platform::HttpTextResult& answer) {
            if (!self || generation != self->m_generation || !answer.ok)
                return;
            // A body that is not a readable image gives a null QImage and is ignored.
            const QImage picture = QImage::fromData(answer.body);
            if (picture.isNull())
                return;
            self->m_pictures.insert(name, picture);
            // Lays the page out again with the picture in place, keeping the reader's place.
            const int scrolled = self->verticalScrollBar()->value();
            // Laying the page out again calls loadResource once more, which now finds the picture
            // in m_pictures.
            self->setHtml(self->m_html);
            self->verticalScrollBar()->setValue(scrolled);
        });
}

void PageView::onLinkClicked(const QUrl& link) {
    // Relative links resolve against the page; a target that is not a web address is ignored
    // without notice.
    const QUrl target = m_address.resolved(link);
    if (isWebAddress(target))
        platform::openUrl(target.toString());
}
