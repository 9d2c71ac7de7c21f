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
