#include "updater/cmdline/tcp_update_args.h"

#include "common/numeric_ipv4.h"

namespace tcp48260 {

QString TcpUpdateArgs::problemText() const {
    const QString usage =
        QStringLiteral("Usage: TCP_48260_Update %1 <IP address> <TCP port> FW|NO FR|NO PW|NO "
                       "PR|NO <firmware image> <parameter image>\n"
                       "   or: TCP_48260_Update [--log FILE] [--log-frames] --read-config FILE <IP address> "
                       "<TCP port>")
            .arg(ser48260::leadingOptionsUsage());
    if (!Update.options.problem.isEmpty())
        return Update.options.problem + QLatin1Char('\n') + usage;
    if (!Update.options.readConfigFile.isEmpty()) {
        // The device alone: a token meant as an update must not pass unnoticed.
        if (Update.Arg_Count != 2 || Update.mode() != ser48260::UpdateArgs::Mode::ReadConfig)
            return usage;
        if (!addressOk)
            return QStringLiteral("Error!!! Not an IP address: %1").arg(Address);
        if (!portOk)
            return QStringLiteral("Error!!! Not a TCP port: %1").arg(portText);
        return {};
    }
    // Every argument, always: a file left off must not be taken from the working folder.
    if (Update.Arg_Count != 8)
        return usage;
    if (Update.mode() != ser48260::UpdateArgs::Mode::Automatic)
        return QStringLiteral("Error!!! No update must do into device.");
    if (!addressOk)
        return QStringLiteral("Error!!! Not an IP address: %1").arg(Address);
    if (!portOk)
        return QStringLiteral("Error!!! Not a TCP port: %1").arg(portText);
    return {};
}

TcpUpdateArgs parseTcpUpdateArgs(const QStringList &argsIn) {
    QStringList args = argsIn;
    TcpUpdateArgs a;
    const ser48260::LeadingOptions options = takeLeadingOptions(args, ser48260::OptionSet::Ethernet);
    const BootCommandLine line = parseBootCommandLine(BootCommandLine::Link::Tcp, args);
    a.Address = line.device;
    a.addressOk = parseNumericIPv4(a.Address, a.addressValue);
    a.portText = line.tcpPort;
    a.portOk = parseTcpPort(a.portText, a.Port);
    a.Update = ser48260::updateArgsFrom(line, options, int(args.size()));
    // Named as a fleet list names it: the plain address and the TCP port.
    if (a.addressOk && a.portOk)
        a.Update.deviceName = QStringLiteral("%1:%2").arg(numericIPv4Text(a.addressValue)).arg(a.Port);
    return a;
}

} // namespace tcp48260
