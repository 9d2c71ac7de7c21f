#pragma once

#include <QByteArray>
#include <QString>

// The advertisement link that start-up fetches from the web host: the text that becomes the
// banner's address, given the fetched answer.
struct LinkAnswer {
    bool arrived = false; // the whole response came back in time
    int status = 0;       // its HTTP status
    QByteArray body;
};

// Decodes the body (UTF-8 when it is valid UTF-8, else GBK as Chinese servers send it).
QString decodeLinkBody(const QByteArray& body);

// Returns the new value of the link address, or a null QString to leave it as it was.
QString chooseAdLink(const LinkAnswer& answer, const QString& webHost);

// The banner's address as start-up left it. It outlives the start-up window (the main window
// opens it on a banner click) and is never fetched again.
QString bannerAddress();
void setBannerAddress(const QString& address); // tests start from a known value
// Whether start-up's fetch of the address is still under way (start-up does not wait for it).
bool bannerFetchPending();
void setBannerFetchPending(bool pending);
