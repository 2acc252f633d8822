#include "updater/ethernet_app/tcp_link.h"

#include "updater/cmdline/numeric_ipv4.h"
#include "updater/link/tcp_transport.h"

namespace tcp48260 {

ser48260::AutoSequence::LinkFactory tcpLinkFactory(const TcpUpdateArgs &args) {
    // The plain numeric form: nothing here is ever looked up by name.
    const QString host = numericIPv4Text(args.addressValue);
    const quint16 port = args.Port;
    return [host, port](const QString &portName, const ser48260::LinkSettings &settings) {
        return std::make_unique<ser48260::Tarm_SER>(
            portName, [host, port] { return std::make_unique<ser48260::TcpTransport>(host, port); },
            settings);
    };
}

} // namespace tcp48260
