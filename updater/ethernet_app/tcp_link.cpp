#include "updater/ethernet_app/tcp_link.h"

#include "updater/link/tcp_transport.h"

#include <QHostAddress>

namespace tcp48260 {

ser48260::Auto_Sequence::Link_Factory Tcp_Link_Factory(const Tcp_Update_Args &args) {
    // The plain numeric form: nothing here is ever looked up by name.
    const QString host = QHostAddress(args.Address_Value).toString();
    const quint16 port = args.Port;
    return [host, port](const QString &portName, const ser48260::Link_Settings &settings) {
        return std::make_unique<ser48260::Tarm_SER>(
            portName, [host, port] { return std::make_unique<ser48260::Tcp_Transport>(host, port); },
            settings);
    };
}

} // namespace tcp48260
