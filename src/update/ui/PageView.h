#pragma once

#include <QHash>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

// A read-only view of one web page: fetches the page and its pictures over the program's HTTP
// layer without making the window wait, decodes the page by the character set it declares,
// and hands clicked links to the desktop's browser. A page that cannot be fetched is replaced
// by a short local page saying so.
class PageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // Starts fetching the page afresh; what was shown stays until it arrives.
    void navigate(const QString& address);
    QUrl address() const { return m_address; }

    static QString unreachablePage();

signals:
    // The page (or the local page in its place) is shown; pictures may still follow.
    void pageShown(bool fetched);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void showFetchedPage(const QByteArray& body);
    void fetchPicture(const QUrl& name, const QUrl& resolved);
    void onLinkClicked(const QUrl& link);

    QUrl m_address;
    int m_generation = 0; // which navigation an answer belongs to
    QString m_html;
    QHash<QUrl, QImage> m_pictures;
    QSet<QUrl> m_requested;
};
