/*
 * Starts a fleet of simulated devices and runs it until a stop signal or a quit request. Options
 * and system limits are checked before the fleet is built. The addresses go to standard output for
 * whoever started the program, and the memories are dumped on request and once more at the end.
 */
#include "common/open_files.h"
#include "common/stop_signals.h"
#include "devsim/sim_fleet.h"
#include "devsim/sim_options.h"
#include "devsim/sim_server.h"

#include <QCoreApplication>

#include <QFile>

#include <cstdio>

namespace {

// Each device costs a listening socket and the host's connection to it: a count the system
// cannot give is refused before anything is set up, rather than after minutes of opening
// sockets or at the host's connection.
bool roomForDevices(int devices, int tcpPort, QString *error) {
    constexpr quint64 spare = 64; // the pty, the event loops, Qt's own
    // Two files per device plus the spare: 100 devices need 264.
    const quint64 needed = 2 * quint64(devices) + spare;
    if (const quint64 allowed = allowOpenFiles(needed); allowed < needed) {
        *error = QStringLiteral("cannot listen on %1 ports: at most %2 files may be open (ulimit -n)")
                     .arg(devices)
                     .arg(allowed);
        return false;
    }
    // Only port 0 lets the system choose from its local port range, so a fixed port skips the
    // check below.
    if (tcpPort != 0)
        return true;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    // Without this file the limit is unknown, and the attempt goes ahead.
    if (!range.open(QIODevice::ReadOnly))
        return true;
    const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
    // Both bounds belong to the range: 32768 to 60999 gives 28232 ports.
    const int free = bounds.value(1).toInt() - bounds.value(0).toInt() + 1;
    if (bounds.size() == 2 && devices > free) {
        *error = QStringLiteral("cannot listen on %1 ports: the system gives at most %2 (--tcp 0)")
                     .arg(devices)
                     .arg(free);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    // Must precede anything that could start a thread: threads inherit the signal mask, and a
    // signal left unblocked would take its default action instead of reaching `StopSignals`.
    StopSignals::block(StopSignals::Set::StopAndDump);
    QCoreApplication app(argc, argv);

    SimOptions options;
    QString error;
    if (!options.parse(app.arguments(), &error)) {
        std::fprintf(stderr, "devsim: %s\nTry 'devsim --help'.\n", qPrintable(error));
        return 2;
    }
    if (options.answer == SimOptions::Answer::Help) {
        std::fputs(qPrintable(options.helpText), stdout);
        return 0;
    }
    if (options.answer == SimOptions::Answer::Version) {
        std::printf("devsim %s\n", SW_PROJECT_VERSION);
        return 0;
    }
    // A negative port means no TCP, so no sockets need counting.
    if (options.tcpPort >= 0 && !roomForDevices(options.devices, options.tcpPort, &error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 2;
    }
    // Each device has its own memory, faults and wire time.
    SimFleet fleet(options);
    if (!fleet.start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 2;
    }
    // The first device's server alone supplies the printed pty path and takes standard input, but
    // its dump covers the whole fleet.
    SimServer &server = fleet.first();
    auto dumpAll = [&fleet](QString *e) { return fleet.dumpAll(e); };
    server.dumpAll = dumpAll;
    std::printf("%s\n", qPrintable(server.ptyPath()));
    if (options.tcpPort >= 0)
        for (quint16 port : fleet.tcpPorts())
            std::printf("tcp %u\n", port);
    // Output to a pipe is buffered in blocks; without the flush a waiting reader would not get the
    // addresses.
    std::fflush(stdout);

    StopSignals watch(StopSignals::Set::StopAndDump);
    if (!watch.listening())
        qFatal("devsim: signalfd failed");
    QObject::connect(&watch, &StopSignals::stopRequested, &app, &QCoreApplication::quit);
    QObject::connect(&server, &SimServer::quitRequested, &app, &QCoreApplication::quit);
    // The outcome goes to standard output as one line, "dumped" or "error" with the reason,
    // flushed for the same reader.
    QObject::connect(&watch, &StopSignals::dumpRequested, &server, [&dumpAll] {
        QString e;
        std::puts(dumpAll(&e) ? "dumped" : qPrintable(QStringLiteral("error ") + e));
        std::fflush(stdout);
    });
    if (options.readStdin)
        server.watchStdin();

    const int rc = app.exec();
    // The final dump runs after the event loop has ended. Its failure gives exit code 1, while
    // failures before the loop give 2.
    if (!dumpAll(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    return rc;
}
