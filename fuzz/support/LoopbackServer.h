#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace fuzz {

// A server on 127.0.0.1 that answers every connection with the same raw bytes (whatever
// they are: a head, a body, garbage) and then closes it. It is also set as the process's
// HTTP proxy, so a redirect to any other address comes back here instead of going out.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void setResponse(const QByteArray& bytes);
    QString url(const QString& path) const;

private:
    void serve();
    void answer(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    QByteArray m_response;
    std::thread m_thread;
};

} // namespace fuzz
