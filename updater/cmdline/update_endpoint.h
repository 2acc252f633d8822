#pragma once

#include <QString>

namespace ser48260 {

// Where an update goes: a serial port by its name, or a converter on the network by its numeric
// address and TCP port.
struct UpdateEndpoint {
    enum class Kind { None, Serial, Tcp };

    Kind kind = Kind::None;
    QString serialPort; // as given
    quint32 address = 0;
    quint16 tcpPort = 0;

    static UpdateEndpoint serial(const QString &port);
    static UpdateEndpoint tcp(quint32 address, quint16 port);

    // The serial port as given, or "ADDRESS:PORT" in the plain numeric form; empty for none.
    QString name() const;
    // The name as a folder may carry it: a colon cannot stand in a file name everywhere.
    QString folderName() const;
    // The address in the plain numeric form, for the TCP link.
    QString host() const;
};

// Reads an Ethernet device's address and TCP port. When either is not one, false, with why in
// the words every updater uses for it ("Not an IP address: 10.0.0.256").
bool readTcpEndpoint(const QString &address, const QString &port, UpdateEndpoint &endpoint, QString *why);

} // namespace ser48260
