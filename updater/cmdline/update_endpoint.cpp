/*
 * Builds serial and TCP endpoints, gives them their names, and turns an address and a port given
 * as text into an endpoint. Only readTcpEndpoint checks its input; the two factories take their
 * values as they are.
 */
#include "updater/cmdline/update_endpoint.h"

#include "common/numeric_ipv4.h"

namespace ser48260 {

UpdateEndpoint UpdateEndpoint::serial(const QString &port) {
    UpdateEndpoint e;
    e.kind = Kind::Serial;
    e.serialPort = port;
    return e;
}

UpdateEndpoint UpdateEndpoint::tcp(quint32 address, quint16 port) {
    UpdateEndpoint e;
    e.kind = Kind::Tcp;
    e.address = address;
    e.tcpPort = port;
    return e;
}

QString UpdateEndpoint::name() const {
    switch (kind) {
    case Kind::Serial:
        return serialPort;
    case Kind::Tcp:
        return QStringLiteral("%1:%2").arg(host()).arg(tcpPort);
    case Kind::None:
        break;
    }
    return {};
}

QString UpdateEndpoint::folderName() const {
    return kind == Kind::Tcp ? QStringLiteral("%1_%2").arg(host()).arg(tcpPort) : name();
}

QString UpdateEndpoint::host() const {
    return numericIPv4Text(address);
}

// On failure endpoint is left untouched. A given why is always overwritten, with empty text on
// success; if both parts are wrong, it names the address.
bool readTcpEndpoint(const QString &address, const QString &port, UpdateEndpoint &endpoint, QString *why) {
    quint32 a = 0;
    quint16 p = 0;
    QString fault;
    if (!parseNumericIPv4(address, a))
        fault = QStringLiteral("Not an IP address: %1").arg(address);
    else if (!parseTcpPort(port, p))
        fault = QStringLiteral("Not a TCP port: %1").arg(port);
    if (why)
        *why = fault;
    if (!fault.isEmpty())
        return false;
    endpoint = UpdateEndpoint::tcp(a, p);
    return true;
}

} // namespace ser48260
