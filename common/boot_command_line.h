#pragma once

#include <QString>
#include <QStringList>

// The updaters' positional arguments, composed by the configurator and read by the updaters:
//   serial    PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE FOLDER     (FOLDER ends with its separator)
//   Ethernet  ADDRESS PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE
struct BootCommandLine {
    enum class Link { Serial, Tcp };

    Link link = Link::Serial;
    QString device;  // the serial port, or the device's IPv4 address, as given
    QString tcpPort; // Ethernet only, as given
    bool writeFirmware = false;
    bool readFirmware = false; // only with writeFirmware
    bool writeProject = false;
    bool readProject = false; // only with writeProject
    QString firmware;
    QString project; // serial: the bin folder; Ethernet: the parameter image
    // Read only: the first operation token that is neither its own name nor NO, as given, and the
    // name its position takes; empty when every token is one or the other.
    QString unknownToken;
    QString unknownTokenFor;

    QStringList toArguments() const;
};

// Reads the positional arguments of `link`, in their order; a missing one is empty. A token is
// its operation's name or NO, in any case; anything else reads as NO and is kept in unknownToken
// for the updater to refuse. A read without its write is dropped.
BootCommandLine parseBootCommandLine(BootCommandLine::Link link, const QStringList &args);
