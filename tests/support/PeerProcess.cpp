/*
 * Helpers for test servers run as child processes: read the port printed on the first line, then
 * shut the child down, going from terminate to kill.
 */
#include "support/PeerProcess.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace PeerProcess {

int reportedPort(QProcess& process, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine() && process.state() != QProcess::NotRunning &&
           !deadline.hasExpired())
        process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    if (!process.canReadLine())
        return 0;
    bool ok = false;
    const int port = process.readLine().trimmed().toInt(&ok);
    return ok && port > 0 ? port : 0;
}

void end(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace PeerProcess
