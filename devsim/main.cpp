#include "devsim/signal_watch.h"
#include "devsim/sim_options.h"
#include "devsim/sim_server.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    SignalWatch::block();
    QCoreApplication app(argc, argv);

    SimOptions options;
    QString error;
    if (!options.parse(app.arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    SimServer server(options);
    if (!server.start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(server.ptyPath()));
    if (options.tcpPort >= 0)
        std::printf("tcp %u\n", server.tcpPort());
    std::fflush(stdout);

    SignalWatch watch;
    QObject::connect(&watch, &SignalWatch::stopRequested, &app, &QCoreApplication::quit);
    QObject::connect(&server, &SimServer::quitRequested, &app, &QCoreApplication::quit);
    QObject::connect(&watch, &SignalWatch::dumpRequested, &server, [&server] {
        QString e;
        std::puts(server.dumpConfigured(&e) ? "dumped" : qPrintable(QStringLiteral("error ") + e));
        std::fflush(stdout);
    });
    if (options.readStdin)
        server.watchStdin();

    const int rc = app.exec();
    if (!server.dumpConfigured(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return 1;
    }
    return rc;
}
