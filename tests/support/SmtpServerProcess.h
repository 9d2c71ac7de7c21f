#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server on 127.0.0.1 (tests/support/smtp_server.py, aiosmtpd) that records every
// message it accepts, decoded by Python's mail parser.
class SmtpServerProcess {
public:
    struct Options {
        QString user; // AUTH accepts only user/password when set
        QString password;
        bool refuseLogin = false; // AUTH refuses everyone
        QString certFile;         // offers STARTTLS with this certificate when set
        QString keyFile;

        static Options accepting(const QString& user, const QString& password) {
            Options o;
            o.user = user;
            o.password = password;
            return o;
        }
        static Options refusingEveryLogin() {
            Options o;
            o.refuseLogin = true;
            return o;
        }
        Options withStartTls(const QString& cert, const QString& key) const {
            Options o = *this;
            o.certFile = cert;
            o.keyFile = key;
            return o;
        }
    };

    struct Message {
        QString mailFrom;
        QStringList rcptTos;
        QString login; // the account that logged in, empty when none did
        bool tls = false;
        QByteArray raw; // the message as it arrived
        QJsonObject headers;
        QString subject; // decoded
        QString charset;
        QByteArray body; // decoded from its transfer encoding
        int defects = 0; // what the parser found malformed
    };

    SmtpServerProcess() = default;
    ~SmtpServerProcess();
    SmtpServerProcess(const SmtpServerProcess&) = delete;
    SmtpServerProcess& operator=(const SmtpServerProcess&) = delete;

    bool start(const Options& options, int timeoutMs = 20000);
    void stop();
    int port() const { return m_port; }
    QString errorString() const { return m_error; }

    QList<Message> messages() const;

    static QString scriptPath();
    // A self-signed certificate for 127.0.0.1, made now with openssl.
    static bool makeCertificate(const QString& folder, QString* certFile, QString* keyFile);

private:
    QProcess m_process;
    QTemporaryDir m_logDir;
    QString m_logFile;
    int m_port = 0;
    QString m_error;
};
