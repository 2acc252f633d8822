/*
 * Converts the updaters' settings to positional arguments and back; both directions must keep the
 * same order, because a value is recognised by its position alone.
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
    // The TCP port shifts everything after it by one: the firmware name is argument 5 for serial
    // and 6 for TCP.
    const int first = link == BootCommandLine::Link::Tcp ? 2 : 1; // the first token
    // value() returns an empty string past the end, so a short list leaves its missing operations
    // off.
    auto at = [&args](int i) { return args.value(i); };
    auto is = [&at](int i, const char *token) { return at(i).toUpper() == QLatin1String(token); };
    b.device = at(0);
    if (link == BootCommandLine::Link::Tcp)
        b.tcpPort = at(1);
    b.writeFirmware = is(first, "FW");
    b.readFirmware = b.writeFirmware && is(first + 1, "FR");
    b.writeProject = is(first + 2, "PW");
    b.readProject = b.writeProject && is(first + 3, "PR");
    b.firmware = at(first + 4);
    b.project = at(first + 5);
    return b;
}
