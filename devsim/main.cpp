#include "common/stop_signals.h"
#include "devsim/sim_options.h"
#include "devsim/sim_server.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char *argv[]) {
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
    // Several devices share one event loop; each has its own memory, faults and wire time.
    std::vector<std::unique_ptr<SimServer>> servers;
    for (int i = 0; i < options.devices; ++i) {
        servers.push_back(std::make_unique<SimServer>(options.forDevice(i)));
        if (!servers.back()->start(&error)) {
            std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
            return 1;
        }
    }
    SimServer &server = *servers.front();
    auto dumpAll = [&servers](QString *e) {
        bool ok = true;
        for (const auto &s : servers)
            ok &= s->dumpConfigured(e);
        return ok;
    };
    server.dumpAll = dumpAll;
    std::printf("%s\n", qPrintable(server.ptyPath()));
    if (options.tcpPort >= 0)
        for (const auto &s : servers)
            std::printf("tcp %u\n", s->tcpPort());
    std::fflush(stdout);

    StopSignals watch(StopSignals::Set::StopAndDump);
    if (!watch.listening())
        qFatal("devsim: signalfd failed");
    QObject::connect(&watch, &StopSignals::stopRequested, &app, &QCoreApplication::quit);
    for (const auto &s : servers)
        QObject::connect(s.get(), &SimServer::quitRequested, &app, &QCoreApplication::quit);
    QObject::connect(&watch, &StopSignals::dumpRequested, &server, [&dumpAll] {
        QString e;
        std::puts(dumpAll(&e) ? "dumped" : qPrintable(QStringLiteral("error ") + e));
        std::fflush(stdout);
    });
    if (options.readStdin)
        server.watchStdin();

    const int rc = app.exec();
    if (!dumpAll(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    return rc;
}
