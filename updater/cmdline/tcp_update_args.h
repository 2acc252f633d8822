#pragma once

#include "updater/cmdline/update_args.h"

#include <QString>
#include <QStringList>

namespace tcp48260 {

// What the Ethernet updater's command line asks for:
//   [options] <address> <port> FW|NO FR|NO PW|NO PR|NO <firmware image> <parameter image>
struct TcpUpdateArgs {
    QString Address; // as given
    quint32 addressValue = 0;
    bool addressOk = false; // a numeric IPv4 address; names are never resolved
    QString portText;       // as given
    quint16 Port = 0;
    bool portOk = false;
    // The sequence's view: Port_Arg is the address, projectImage the parameter image and
    // Project_Folder its folder (where the read-back goes).
    ser48260::UpdateArgs Update;

    // Why the line cannot be used, or empty.
    QString problemText() const;
};

TcpUpdateArgs parseTcpUpdateArgs(const QStringList &args);

} // namespace tcp48260
