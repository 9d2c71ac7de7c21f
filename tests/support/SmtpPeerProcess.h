#pragma once

#include "support/PeerProcess.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A raw SMTP peer on 127.0.0.1 that misbehaves on purpose (tests/support/smtp_peer.py): no
// STARTTLS on offer, and an answer to the message that comes late or never. It logs every
// line it receives.
class SmtpPeerProcess {
public:
    ~SmtpPeerProcess() { PeerProcess::end(m_process); }

    // `extra`: --answer-after-data SECONDS or --never-answer-data.
    bool start(const QStringList& extra = {}) {
        m_log = m_dir.filePath(QStringLiteral("lines.log"));
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        QStringList{QStringLiteral(ORVALIN_TEST_SUPPORT_DIR "/smtp_peer.py"),
                                    QStringLiteral("--log"), m_log} +
                            extra);
        m_port = PeerProcess::reportedPort(m_process, 20000);
        return m_port != 0;
    }
    int port() const { return m_port; }

    // Every line the peer received, in order.
    QByteArrayList lines() const {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArrayList lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QString m_log;
    QProcess m_process;
    int m_port = 0;
};
