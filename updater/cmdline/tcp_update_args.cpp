#include "updater/cmdline/tcp_update_args.h"

#include "updater/cmdline/numeric_ipv4.h"

#include <QDir>
#include <QFileInfo>

namespace tcp48260 {

QString Tcp_Update_Args::Problem() const {
    // Every argument, always: a file left off must not be taken from the working folder.
    if (Update.Arg_Count != 8)
        return QStringLiteral(
            "Usage: TCP_48260_Update [--unattended] <IP address> <TCP port> FW|NO FR|NO PW|NO "
            "PR|NO <firmware image> <parameter image>");
    if (Update.mode() != ser48260::Update_Args::Mode::Automatic)
        return QStringLiteral("Error!!! No update must do into device.");
    if (!Address_Ok)
        return QStringLiteral("Error!!! Not an IP address: %1").arg(Address);
    if (!Port_Ok)
        return QStringLiteral("Error!!! Not a TCP port: %1").arg(Port_Text);
    return {};
}

Tcp_Update_Args Parse_Tcp_Update_Args(const QStringList &argsIn) {
    QStringList args = argsIn;
    Tcp_Update_Args a;
    QStringList forSequence;
    if (!args.isEmpty() && args.first() == QLatin1String(ser48260::Unattended_Option)) {
        forSequence << args.takeFirst();
    }
    a.Address = args.value(0);
    a.Address_Ok = Parse_Numeric_IPv4(a.Address, a.Address_Value);
    a.Port_Text = args.value(1);
    const uint port = a.Port_Text.toUInt(&a.Port_Ok, 10);
    a.Port_Ok = a.Port_Ok && port > 0 && port <= 65535;
    a.Port = a.Port_Ok ? quint16(port) : 0;

    // The same tokens and files as the serial updater's line, without the port.
    QStringList rest = args;
    if (rest.size() > 1)
        rest.removeAt(1);
    forSequence += rest;
    a.Update = ser48260::Parse_Update_Args(forSequence);
    a.Update.Arg_Count = int(args.size());
    a.Update.Project_Image = args.value(7);
    if (!a.Update.Project_Image.isEmpty()) {
        a.Update.Project_Folder =
            QDir::toNativeSeparators(QFileInfo(a.Update.Project_Image).absolutePath() + QLatin1Char('/'));
    }
    return a;
}

} // namespace tcp48260
