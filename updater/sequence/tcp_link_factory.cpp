/*
 * Makes links that run over TCP. Host and port are copied into both lambdas, which can therefore
 * outlive this call.
 */
#include "updater/sequence/tcp_link_factory.h"

#include "updater/link/tcp_transport.h"

namespace ser48260 {

AutoSequence::LinkFactory tcpLinkFactory(const QString &host, quint16 port) {
    return [host, port](const QString &portName, const LinkSettings &settings) {
        return std::make_unique<Tarm_SER>(
            portName, [host, port] { return std::make_unique<TcpTransport>(host, port); }, settings);
    };
}

} // namespace ser48260
