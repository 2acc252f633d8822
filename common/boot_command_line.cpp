/*
 * Converts between the updaters' positional arguments and a BootCommandLine. Both directions keep
 * the same order, with the TCP port as an extra second argument on the Ethernet link.
 */
#include "common/boot_command_line.h"

QStringList BootCommandLine::toArguments() const {
    auto token = [](bool on, const char *name) {
        return on ? QString::fromLatin1(name) : QStringLiteral("NO");
    };
    QStringList out{device};
    if (link == Link::Tcp)
        out << tcpPort;
    return out << token(writeFirmware, "FW") << token(readFirmware, "FR") << token(writeProject, "PW")
               << token(readProject, "PR") << firmware << project;
}

BootCommandLine parseBootCommandLine(BootCommandLine::Link link, const QStringList &args) {
    BootCommandLine b;
    b.link = link;
    // Serial tokens sit at 1 to 4 with the paths at 5 and 6; for TCP each moves up by one.
    const int first = link == BootCommandLine::Link::Tcp ? 2 : 1; // the first token
    auto at = [&args](int i) { return args.value(i); };
    auto is = [&at, &b](int i, const char *token) {
        const QString given = at(i).toUpper();
        if (given == QLatin1String(token))
            return true;
        // Only the first stray token is kept, with the name expected there; an empty or missing
        // one simply reads as NO.
        if (b.unknownToken.isEmpty() && !given.isEmpty() && given != QLatin1String("NO")) {
            b.unknownToken = at(i);
            b.unknownTokenFor = QString::fromLatin1(token);
        }
        return false;
    };
    b.device = at(0);
    if (link == BootCommandLine::Link::Tcp)
        b.tcpPort = at(1);
    b.writeFirmware = is(first, "FW");
    // Every token is looked at, so that a stray one is caught even after a NO.
    b.readFirmware = is(first + 1, "FR") && b.writeFirmware;
    b.writeProject = is(first + 2, "PW");
    b.readProject = is(first + 3, "PR") && b.writeProject;
    b.firmware = at(first + 4);
    b.project = at(first + 5);
    return b;
}
