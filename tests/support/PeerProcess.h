#pragma once

#include <QProcess>
#include <QString>

// What the test servers started as child processes share: each prints the port it listens on
// as its first line, and ends when the test is done with it.
namespace PeerProcess {

// The port the started process reports on its first line within timeoutMs; 0 when it ended,
// fell silent or printed something else.
int reportedPort(QProcess& process, int timeoutMs);

// Asks the process to end, and kills it when it does not within three seconds.
void end(QProcess& process);

} // namespace PeerProcess
