#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

// Reports a keyword the user added to the makers' collecting mailbox: one plain-text mail over
// SMTP with authentication, whose body is the keyword and nothing else.
class KeywordReport : public QObject {
    Q_OBJECT
public:
    struct Account {
        QString server;
        int port = 25;
        QString from; // the reporting mailbox
        QString to;   // the collecting mailbox
        QString password;
        QString caFile; // certificates the server's is checked against; empty: the system's
        int timeoutMs = 5000;

        // The [mail] settings and the network time-out of the program's configuration.
        static Account fromConfig();
        // The login: the sender address up to, and without, its first "@".
        QString accountName() const;
    };

    // What kind of failure ended a send, for the words a user is told.
    enum class Failure {
        None,
        Settings,    // the [mail] settings are incomplete or not usable
        Connect,     // the server could not be reached or did not answer
        Login,       // the server refused the account's login
        Secure,      // no trustworthy encrypted connection could be made
        Refused,     // the server broke off or did not accept the message
        Unavailable, // the mail library could not be loaded or set up here
    };

    using QObject::QObject;

    static QString subject() { return QStringLiteral("Orvalin关键词上报"); }

    // The whole message as it goes over the wire, CR LF line ends. The body is base64 so
    // that it arrives byte for byte, however long the keyword and whatever it holds.
    static QByteArray message(const Account& account, const QString& keyword, const QDateTime& date,
                              const QByteArray& messageId);

    // Sends one report and waits for the SMTP exchange to end (at most the account's
    // time-out). Uses STARTTLS whenever the server offers it; the certificate is checked.
    // The failure's message is technical (the mail library's words); `kind`, when given,
    // tells which kind of failure it was.
    static platform::Result send(const Account& account, const QString& keyword,
                                 Failure* kind = nullptr);

    // A failure in the user's words ("无法连接邮件服务器"); empty for None.
    static QString failureText(Failure kind);

    // Sends on a worker thread with the configuration as it is now; finished() follows on
    // this object's thread with the technical error and the failure in the user's words.
    // When this object is gone by then, the outcome is dropped.
    void sendInBackground(const QString& keyword);
    int pendingCount() const { return m_pending; }

signals:
    void finished(const QString& keyword, bool sent, const QString& error, const QString& reason);

private:
    void deliver(const QString& keyword, bool sent, const QString& error, const QString& reason);

    int m_pending = 0;
};
