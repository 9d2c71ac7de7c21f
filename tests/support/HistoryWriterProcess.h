#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// A filter program appending to the history while a test works on it
// (tests/support/history_writer.py): "TAG 1", "TAG 2", ... every few milliseconds, under an
// exclusive flock() per record, through a handle reopened per record or held open.
class HistoryWriterProcess {
public:
    enum class Mode { Reopen, Held };

    ~HistoryWriterProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    // True once the first record is in the file.
    bool start(const QString& file, const QString& tag, Mode mode, int intervalMs = 5) {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(ORVALIN_TEST_SUPPORT_DIR "/history_writer.py"), file, tag,
                         QStringLiteral("--mode"),
                         mode == Mode::Held ? QStringLiteral("held") : QStringLiteral("reopen"),
                         QStringLiteral("--interval-ms"), QString::number(intervalMs)});
        const QDeadlineTimer deadline(20000);
        while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        return m_process.canReadLine() && m_process.readLine().trimmed() == "ready";
    }

    // Ends the writer; the number of records it wrote, -1 when it did not say.
    int stop() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            return -1;
        bool ok = false;
        const int written = m_process.readAllStandardOutput().trimmed().toInt(&ok);
        return ok ? written : -1;
    }

private:
    QProcess m_process;
};
