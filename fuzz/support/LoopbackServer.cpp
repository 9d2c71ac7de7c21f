/*
 * The constructor binds a loopback port, points the proxy variables at it and starts serve on its
 * own thread. serve accepts one connection at a time. answer reads the request head, copies the
 * current response under the mutex and writes all of it, so setResponse may run while the thread
 * serves. The destructor sets m_stopping, which serve sees within its 50 ms poll, then joins.
 */
#include "LoopbackServer.h"

#include "FuzzInput.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace fuzz {

namespace {

// Reads the request head (or gives up after a short while), so closing the connection
// afterwards does not reset it before the client has read the answer.
void readRequest(int connection) {
    QByteArray request;
    char buffer[4096];
    // The loop stops at the blank line that ends the head or at 64 KiB, so a head that never ends
    // cannot grow the buffer without bound.
    while (!request.contains("\r\n\r\n") && request.size() < 64 * 1024) {
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            return;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
}

} // namespace

LoopbackServer::LoopbackServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address leaves port 0, so the kernel picks a free port, and getsockname reads the
    // chosen port back.
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        fail("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(m_port);
    // no_proxy is cleared so that no host bypasses the proxy.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::setenv(name, proxy.constData(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    m_thread = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

void LoopbackServer::setResponse(const QByteArray& bytes) {
    std::lock_guard lock(m_mutex);
    m_response = bytes;
}

QString LoopbackServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void LoopbackServer::serve() {
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void LoopbackServer::answer(int connection) {
    readRequest(connection);
    QByteArray response;
    {
        std::lock_guard lock(m_mutex);
        response = m_response;
    }
    qsizetype sent = 0;
    // MSG_NOSIGNAL makes a client that has already closed give an error return instead of SIGPIPE.
    // A short send continues from sent, and the write shutdown after the loop marks the end of the
    // body.
    while (sent < response.size()) {
        const ssize_t n = ::send(connection, response.constData() + sent,
                                 size_t(response.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
    ::shutdown(connection, SHUT_WR);
}

} // namespace fuzz
