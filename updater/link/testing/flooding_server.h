#pragma once

#include <QByteArray>
#include <QFile>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ser48260::testing {

// A device that never stops talking: listens on 127.0.0.1 and sends `chunk` over and over to
// every connection, as fast as the peer takes it, until it is destroyed.
class FloodingServer {
public:
    explicit FloodingServer(QByteArray chunk = QByteArray("0123456789ABCDEF").repeated(4096))
        : m_chunk(std::move(chunk)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 ||
            ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&at), &size) != 0)
            return;
        m_port = ntohs(at.sin_port);
        m_acceptor = std::thread([this] { acceptAll(); });
    }
    ~FloodingServer() {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR); // wakes accept()
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (std::thread &t : m_senders)
            t.join();
        ::close(m_listen);
    }
    FloodingServer(const FloodingServer &) = delete;
    FloodingServer &operator=(const FloodingServer &) = delete;

    // 0 when it could not listen.
    quint16 port() const { return m_port; }
    qint64 bytesSent() const { return m_sent.load(); }

private:
    void acceptAll() {
        for (;;) {
            const int peer = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0 || m_stop) {
                if (peer >= 0)
                    ::close(peer);
                return;
            }
            m_senders.emplace_back([this, peer] { flood(peer); });
        }
    }
    void flood(int peer) {
        // A bounded wait per send, so a peer that stopped reading cannot hold the server's end.
        timeval wait{0, 100 * 1000};
        ::setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        while (!m_stop) {
            const ssize_t n = ::send(peer, m_chunk.constData(), size_t(m_chunk.size()), MSG_NOSIGNAL);
            if (n > 0)
                m_sent += n;
            else if (!(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)))
                break; // the peer is gone
        }
        ::close(peer);
    }

    const QByteArray m_chunk;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_acceptor;
    std::vector<std::thread> m_senders; // acceptor thread only, until it is joined
};

// The process's peak resident memory so far, in KiB (VmHWM); -1 when it cannot be read.
inline qint64 peakResidentKiB(const QString &statusFile = QStringLiteral("/proc/self/status")) {
    QFile f(statusFile);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace ser48260::testing
