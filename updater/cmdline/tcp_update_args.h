#pragma once

#include "updater/cmdline/update_args.h"

#include <QString>
#include <QStringList>

namespace tcp48260 {

// What the Ethernet updater's command line asks for:
//   [--unattended] <address> <port> FW|NO FR|NO PW|NO PR|NO <firmware image> <parameter image>
struct Tcp_Update_Args {
    QString Address; // as given
    quint32 Address_Value = 0;
    bool Address_Ok = false; // a numeric IPv4 address; names are never resolved
    QString Port_Text;       // as given
    quint16 Port = 0;
    bool Port_Ok = false;
    // The sequence's view: Port_Arg is the address, Project_Image the parameter image and
    // Project_Folder its folder (where the read-back goes).
    ser48260::Update_Args Update;

    // Why the line cannot be used, or empty.
    QString Problem() const;
};

Tcp_Update_Args Parse_Tcp_Update_Args(const QStringList &args);

} // namespace tcp48260
