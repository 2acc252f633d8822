/*
 * Sends one ICMP echo and waits for its answer, through a datagram socket, a raw socket or the
 * system's ping program. echo() checks the address, settles the method and hands over to
 * socketEcho() or programEcho(). Both return false only when the echo could not be made; silence
 * or an error reply is a true return with an Empty reply. The probes behind allowed() open a
 * socket or look for the program without sending anything.
 */
#include "update/icmp_pinger.h"

#include "common/numeric_ipv4.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int icmpHeader = 8;

// Closes the socket in every outcome.
struct Socket {
    int fd = -1;
    // Close-on-exec keeps the descriptor out of child programs such as ping.
    explicit Socket(int type) : fd(::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP)) {}
    ~Socket() {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
};

// Internet checksum: adds the data as big-endian 16-bit words, folds the carries back in and
// inverts the sum. The words 0x0800 and 0x1234 add up to 0x1a34 and give 0xe5cb. An odd last byte
// counts as the high half of a word.
quint16 checksum(const unsigned char *data, size_t len) {
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < len; i += 2)
        sum += quint32(data[i] << 8 | data[i + 1]);
    if (len & 1)
        sum += quint32(data[len - 1] << 8);
    // Folding repeats until no carry is left: 0x10001 becomes 0x0002.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

QString systemError(const char *what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// One echo over an ICMP socket of `type` (SOCK_DGRAM or SOCK_RAW).
bool socketEcho(int type, quint32 target, const QByteArray &data, int timeoutMs, Pinger::Reply &reply,
                QString &error) {
    Socket s(type);
    if (s.fd < 0) {
        error = systemError("socket");
        return false;
    }
    const bool raw = type == SOCK_RAW;
    // The kernel replaces the identifier of a datagram socket with its own port.
    const quint16 id = quint16(::getpid() & 0xffff);

    QByteArray packet(icmpHeader, '\0');
    packet[0] = char(ICMP_ECHO);
    packet[4] = char(id >> 8);
    packet[5] = char(id & 0xff);
    packet += data;
    // The sum has to be taken while bytes 2 and 3 are still zero, and over header and data
    // together. Bytes 6 and 7, the sequence number, stay zero, and the reply is matched against
    // that.
    const quint16 sum =
        checksum(reinterpret_cast<const unsigned char *>(packet.constData()), size_t(packet.size()));
    packet[2] = char(sum >> 8);
    packet[3] = char(sum & 0xff);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(target);
    if (::sendto(s.fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr *>(&to),
                 sizeof to) < 0) {
        error = systemError("sendto");
        return false;
    }

    QElapsedTimer clock;
    clock.start();
    unsigned char buf[2048];
    reply = Pinger::Reply::Empty;
    for (;;) {
        // The time left is worked out anew on each pass, so skipped packets and interrupted waits
        // cannot stretch the total beyond timeoutMs.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return true;
        pollfd p{s.fd, POLLIN, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A time-out lands here with reply still Empty, which is a valid result and not an error.
        if (n <= 0)
            return true;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t got =
            ::recvfrom(s.fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &fromLen);
        if (got < 0) {
            // An error reply queued on a datagram socket (unreachable and the like).
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return true;
        }
        // Packets from other hosts can arrive as well, above all on a raw socket; they are skipped
        // and the wait goes on.
        if (ntohl(from.sin_addr.s_addr) != target)
            continue;
        size_t off = 0;
        if (raw) {
            if (got < 20)
                continue;
            // A raw IPv4 socket delivers the IP header too. Its low nibble gives the length in
            // 32-bit words, so a first byte of 0x45 puts the ICMP part at offset 20.
            off = size_t(buf[0] & 0x0f) * 4;
        }
        if (size_t(got) < off + icmpHeader)
            continue;
        const unsigned char *icmp = buf + off;
        // A raw socket also sees our own request on loopback and other programs' replies.
        if (icmp[0] != ICMP_ECHOREPLY || icmp[6] != 0 || icmp[7] != 0)
            continue;
        // Checked for raw sockets only: on a datagram socket the kernel has changed the
        // identifier, so comparing it with ours would reject good replies.
        if (raw && (icmp[4] != (id >> 8) || icmp[5] != (id & 0xff)))
            continue;
        reply = size_t(got) > off + icmpHeader ? Pinger::Reply::Data : Pinger::Reply::Empty;
        return true;
    }
}

QString pingProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("ping"));
}

bool programEcho(quint32 target, const QByteArray &data, int timeoutMs, Pinger::Reply &reply,
                 QString &error) {
    const QString program = pingProgram();
    if (program.isEmpty()) {
        error = QStringLiteral("no ping program");
        return false;
    }
    // ping reads 010 as octal, so it gets the address in its plain form; the pattern carries
    // at most 16 bytes of the typed text.
    const QString plain = QHostAddress(target).toString();
    // Rounds up to whole seconds for ping's -W, with at least one: 400 ms gives 1, 1001 ms gives
    // 2. This way can therefore wait longer than timeoutMs.
    const int seconds = qMax(1, (timeoutMs + 999) / 1000);
    QStringList args{QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"),
                     QStringLiteral("1"),  QStringLiteral("-W"), QString::number(seconds)};
    if (!data.isEmpty()) {
        args << QStringLiteral("-s") << QString::number(data.size()) << QStringLiteral("-p")
             << QString::fromLatin1(data.left(16).toHex());
    }
    args << QStringLiteral("--") << plain;
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted(2000)) {
        error = p.errorString();
        return false;
    }
    // Two seconds beyond ping's own limit; a ping that still hangs is killed and counts as no
    // reply.
    if (!p.waitForFinished(seconds * 1000 + 2000)) {
        p.kill();
        p.waitForFinished(1000);
        reply = Pinger::Reply::Empty;
        return true;
    }
    // Exit code 0 means a reply came and 1 that none did; higher codes and crashes mean ping
    // itself failed.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1) {
        error = QStringLiteral("ping failed with code %1").arg(p.exitCode());
        return false;
    }
    reply = p.exitCode() == 0 ? Pinger::Reply::Data : Pinger::Reply::Empty;
    return true;
}

bool socketAllowed(int type) {
    Socket s(type);
    return s.fd >= 0;
}

} // namespace

bool IcmpPinger::allowed(Method method) {
    switch (method) {
    case Method::Datagram:
        return socketAllowed(SOCK_DGRAM);
    case Method::Raw:
        return socketAllowed(SOCK_RAW);
    case Method::Program:
        return !pingProgram().isEmpty();
    case Method::Auto:
        // This does not loop, because firstAllowed() asks only about the three concrete methods.
        return firstAllowed() != Method::None;
    case Method::None:
        return false;
    }
    return false;
}

IcmpPinger::Method IcmpPinger::firstAllowed() {
    for (Method m : {Method::Datagram, Method::Raw, Method::Program}) {
        if (allowed(m))
            return m;
    }
    return Method::None;
}

bool IcmpPinger::echo(const QString &address, int timeoutMs, Reply &reply, QString &error) {
    reply = Reply::Empty;
    quint32 target = 0;
    if (!parseNumericIPv4(address, target)) {
        error = QStringLiteral("not a numeric IPv4 address: %1").arg(address);
        return false;
    }
    const QByteArray data = address.toLatin1();
    // Auto probes again on every call, so a change in permissions takes effect with the next echo.
    const Method m = m_method == Method::Auto ? firstAllowed() : m_method;
    switch (m) {
    case Method::Datagram:
        return socketEcho(SOCK_DGRAM, target, data, timeoutMs, reply, error);
    case Method::Raw:
        return socketEcho(SOCK_RAW, target, data, timeoutMs, reply, error);
    case Method::Program:
        return programEcho(target, data, timeoutMs, reply, error);
    // Auto has been resolved by now, so this point is reached when no method is allowed or None
    // was forced.
    case Method::Auto:
    case Method::None:
        break;
    }
    error = QStringLiteral("sending ICMP echo is not permitted here");
    return false;
}
