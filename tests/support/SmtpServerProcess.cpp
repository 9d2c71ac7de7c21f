/*
 * Runs the Python SMTP test server as a child process and reads back what it accepted. start()
 * turns Options into arguments, launches the script and waits for the port it prints; stop() ends
 * the child. Accepted messages are logged one JSON object per line under a temporary folder, and
 * messages() parses them into Message records.
 */
#include "support/SmtpServerProcess.h"

#include "support/PeerProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

SmtpServerProcess::~SmtpServerProcess() {
    stop();
}

QString SmtpServerProcess::scriptPath() {
    return QStringLiteral(ORVALIN_TEST_SUPPORT_DIR "/smtp_server.py");
}

bool SmtpServerProcess::start(const Options& options, int timeoutMs) {
    // Ends any server still running, so a repeated start() replaces it instead of leaving a child
    // behind.
    stop();
    m_logFile = m_logDir.filePath(QStringLiteral("messages.jsonl"));
    // Cleared so messages() reports only what this run accepted.
    QFile::remove(m_logFile);
    QStringList args{scriptPath(), QStringLiteral("--log"), m_logFile};
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user << QStringLiteral("--password")
             << options.password;
    if (options.refuseLogin)
        args << QStringLiteral("--refuse-login");
    if (!options.certFile.isEmpty())
        args << QStringLiteral("--cert") << options.certFile << QStringLiteral("--key")
             << options.keyFile;
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    m_port = PeerProcess::reportedPort(m_process, timeoutMs);
    // Standard error is read before stop() so the script's reason for failing is kept in the error
    // text.
    if (m_port == 0) {
        m_error = QStringLiteral("mail server did not start: %1")
                      .arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
        stop();
        return false;
    }
    return true;
}

void SmtpServerProcess::stop() {
    PeerProcess::end(m_process);
    m_port = 0;
}

QList<SmtpServerProcess::Message> SmtpServerProcess::messages() const {
    QList<Message> out;
    QFile file(m_logFile);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    while (!file.atEnd()) {
        // A line that is not a JSON object gives an empty object, so it still yields a Message
        // with empty fields, false tls and zero defects.
        const QJsonObject o = QJsonDocument::fromJson(file.readLine()).object();
        Message m;
        m.mailFrom = o[QStringLiteral("mail_from")].toString();
        for (const QJsonValue& to : o[QStringLiteral("rcpt_tos")].toArray())
            m.rcptTos << to.toString();
        m.login = o[QStringLiteral("login")].toString();
        m.tls = o[QStringLiteral("tls")].toBool();
        // Raw data and body are stored base64-encoded in the log and decoded back to bytes here.
        m.raw = QByteArray::fromBase64(o[QStringLiteral("data")].toString().toLatin1());
        m.headers = o[QStringLiteral("headers")].toObject();
        m.subject = o[QStringLiteral("subject")].toString();
        m.charset = o[QStringLiteral("charset")].toString();
        m.body = QByteArray::fromBase64(o[QStringLiteral("body")].toString().toLatin1());
        m.defects = o[QStringLiteral("defects")].toInt();
        out << m;
    }
    return out;
}

bool SmtpServerProcess::makeCertificate(const QString& folder, QString* certFile,
                                        QString* keyFile) {
    *certFile = folder + QStringLiteral("/cert.pem");
    *keyFile = folder + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), *keyFile, QStringLiteral("-out"), *certFile});
    // Succeeds only when openssl exits normally with code 0 within a minute; both output paths are
    // set even when it fails.
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}
