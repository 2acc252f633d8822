/*
 * Picks how the sequence reaches its device and returns a callable that builds a new link each
 * time it is called.
 */
#include "updater/sequence/link_factory.h"

#include "updater/link/tcp_transport.h"

namespace ser48260 {

AutoSequence::LinkFactory linkFactoryFor(const UpdateEndpoint &endpoint) {
    if (endpoint.kind != UpdateEndpoint::Kind::Tcp)
        return [](const QString &port, const LinkSettings &settings) {
            return std::make_unique<Tarm_SER>(port, settings);
        };
    // Host and port are captured by value, so the factory does not depend on the endpoint living
    // on.
    return [host = endpoint.host(), port = endpoint.tcpPort](const QString &portName, const LinkSettings &settings) {
        return std::make_unique<Tarm_SER>(
            portName, [host, port] { return std::make_unique<TcpTransport>(host, port); }, settings);
    };
}

} // namespace ser48260
