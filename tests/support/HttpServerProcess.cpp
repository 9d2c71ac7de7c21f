#include "support/HttpServerProcess.h"

#include "support/PeerProcess.h"

#include <QFile>

#ifndef ORVALIN_TEST_SUPPORT_DIR
#error "ORVALIN_TEST_SUPPORT_DIR must name the tests/support folder"
#endif

HttpServerProcess::~HttpServerProcess() {
    stop();
}

QString HttpServerProcess::scriptPath() {
    return QStringLiteral(ORVALIN_TEST_SUPPORT_DIR "/http_server.py");
}

bool HttpServerProcess::start(const QString& fixtureRoot, int timeoutMs) {
    stop();
    m_error.clear();
    if (!m_logDir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the request log");
        return false;
    }
    m_logFile = m_logDir.filePath(QStringLiteral("requests.log"));
    QFile::remove(m_logFile);

    QStringList args{scriptPath(), QStringLiteral("--log"), m_logFile};
    if (!fixtureRoot.isEmpty())
        args << QStringLiteral("--root") << fixtureRoot;
    if (!m_certFile.isEmpty())
        args << QStringLiteral("--cert") << m_certFile << QStringLiteral("--key") << m_keyFile;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = m_process.errorString();
        return false;
    }

    m_port = PeerProcess::reportedPort(m_process, timeoutMs);
    if (m_port == 0) {
        m_error = QStringLiteral("server did not report its port: %1")
                      .arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
        stop();
        return false;
    }
    return true;
}

void HttpServerProcess::useCertificate(const QString& certFile, const QString& keyFile) {
    m_certFile = certFile;
    m_keyFile = keyFile;
}

void HttpServerProcess::stop() {
    PeerProcess::end(m_process);
    m_port = 0;
}

bool HttpServerProcess::isRunning() const {
    return m_process.state() == QProcess::Running;
}

QString HttpServerProcess::host() const {
    const QString scheme = m_certFile.isEmpty() ? QString() : QStringLiteral("https://");
    return scheme + QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString HttpServerProcess::url(const QString& path) const {
    return (m_certFile.isEmpty() ? QStringLiteral("http://") : QString()) + host() + path;
}

QStringList HttpServerProcess::requests() const {
    QFile log(m_logFile);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    return lines;
}

QStringList HttpServerProcess::requestedPaths() const {
    QStringList paths;
    for (const QString& request : requests())
        paths << request.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('?'), 0, 0);
    return paths;
}

void HttpServerProcess::clearRequests() {
    QFile::remove(m_logFile);
}
