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
        // The password goes only over TLS: a server that offers no STARTTLS gets no login and
        // no message. Otherwise TLS is used when offered, and the login goes in clear when not.
        bool tlsRequired = false;
        int timeoutMs = 5000; // the whole exchange, from connecting to the server's last word

        // The [mail] settings and the network time-out of the program's configuration; TLS is
        // required when [mail] tls says so, or when it says nothing and a cafile is set.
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

    enum class Delivery {
        Sent,
        Failed,         // the server did not take the message
        NoTls,          // TLS is required and the server offers none: nothing was sent
        MayHaveArrived, // the message was handed over and the server's answer never came
    };
    struct Outcome {
        Delivery delivery = Delivery::Failed;
        Failure failure = Failure::None; // for Failed: what kind, told by failureText()
        QString detail; // what went wrong, technically, for the details; empty when sent
    };

    // Sends one report and waits for the SMTP exchange to end, at most the account's
    // time-out in all. Uses STARTTLS whenever the server offers it; the certificate is
    // checked.
    static Outcome send(const Account& account, const QString& keyword);

    // A failure in the user's words ("无法连接邮件服务器"); empty for None.
    static QString failureText(Failure kind);

    // Sends on a worker thread with the configuration as it is now; finished() follows on
    // this object's thread with the technical error and the failure in the user's words.
    // When this object is gone by then, the outcome is dropped.
    void sendInBackground(const QString& keyword);
    int pendingCount() const { return m_pending; }

signals:
    void finished(const QString& keyword, KeywordReport::Outcome outcome);

private:
    void deliver(const QString& keyword, const Outcome& outcome);

    int m_pending = 0;
};
Q_DECLARE_METATYPE(KeywordReport::Outcome)
