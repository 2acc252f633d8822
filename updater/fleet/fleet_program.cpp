#include "updater/fleet/fleet_program.h"

#include "common/split_command_line.h"
#include "common/stop_signals.h"
#include "updater/fleet/device_list.h"
#include "updater/fleet/fleet_logs.h"
#include "updater/fleet/fleet_report.h"
#include "updater/fleet/fleet_run.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace tcp48260 {

namespace {

QString fleetUsage() {
    return QStringLiteral(
        "Usage: TCP_48260_Update [--unattended] --fleet FILE [--parallel N] [--report FILE] [--log DIR] "
        "[--backup DIR] FW|NO FR|NO PW|NO PR|NO <firmware image> <parameter image>");
}

// The single run's reading of the tokens and images, with the device left to the list.
ser48260::UpdateArgs fleetUpdateArgs(const QStringList &positional) {
    ser48260::UpdateArgs update =
        ser48260::parseUpdateArgs(QStringList{QStringLiteral("fleet")} + positional);
    update.Unattended = true;
    update.Arg_Count = int(positional.size());
    update.projectImage = positional.value(5);
    if (!update.projectImage.isEmpty())
        update.Project_Folder =
            QDir::toNativeSeparators(QFileInfo(update.projectImage).absolutePath() + QLatin1Char('/'));
    return update;
}

// After a stop, the devices that did not end on their own, so none is taken for updated.
void reportStopped(const QList<DeviceOutcome> &outcomes, QTextStream &err) {
    for (const DeviceOutcome &o : outcomes) {
        if (o.exitCode < 0)
            err << o.device.name() << "  not started\n";
        else if (o.exitCode == fleet_exit::Cancelled)
            err << o.device.name()
                << "  stopped before the end: it may hold a partly written image; update it again\n";
    }
    err.flush();
}

} // namespace

int runFleet(const FleetCommand &command, QTextStream &out, QTextStream &err,
             const ser48260::AutoSettings &settings) {
    auto usageError = [&err](const QString &text) {
        err << text << '\n';
        err.flush();
        return ser48260::exit_code::nothingAsked;
    };
    if (!command.optionsProblem.isEmpty())
        return usageError(command.optionsProblem + QLatin1Char('\n') + fleetUsage());
    if (command.listFile.isEmpty())
        return usageError(QStringLiteral("Error!!! --parallel and --report need --fleet FILE\n") +
                          fleetUsage());
    // Every argument, always: a file left off must not be taken from the working folder.
    if (command.positional.size() != 6 || command.parallel < 0)
        return usageError(fleetUsage());
    ser48260::UpdateArgs update = fleetUpdateArgs(command.positional);
    update.backupFolder = command.backupFolder;
    if (update.mode() != ser48260::UpdateArgs::Mode::Automatic)
        return usageError(QStringLiteral("Error!!! No update must do into device."));
    // Once for every device: they all get the same images.
    const QString files = ser48260::updateFilesProblem(update);
    if (!files.isEmpty())
        return usageError(files);
    const DeviceList list = readDeviceList(command.listFile);
    if (!list.problem.isEmpty())
        return usageError(list.problem);
    FleetReport report;
    QString why;
    if (!command.reportFile.isEmpty() && !report.open(command.reportFile, &why))
        return usageError(QStringLiteral("Error!!! %1").arg(why));

    if (!command.logFolder.isEmpty() && !QDir().mkpath(command.logFolder))
        return usageError(QStringLiteral("Error!!! --log with --fleet names a folder; %1 cannot be one")
                              .arg(QDir::toNativeSeparators(command.logFolder)));
    const FleetLogs logs(command.logFolder, command.logFrames,
                         {QStringLiteral("Command line: %1").arg(joinCommandLine(command.arguments)),
                          QStringLiteral("Program: TCP_48260_Update %1").arg(command.programVersion)});

    FleetRun fleet(list.devices, update, command.parallel > 0 ? command.parallel : defaultParallel, settings);
    if (!command.logFolder.isEmpty())
        fleet.logs = &logs;
    StopSignals stop;
    QObject::connect(&stop, &StopSignals::stopRequested, &fleet, &FleetRun::cancel);
    QObject::connect(&fleet, &FleetRun::deviceEnded, &fleet, [&](int index) {
        out << outcomeLine(fleet.outcomes().at(index)) << '\n';
        out.flush();
    });
    QObject::connect(&fleet, &FleetRun::problem, &fleet, [&](int index, const QString &text) {
        err << fleet.outcomes().at(index).device.name() << "  " << text << '\n';
        err.flush();
    });
    QEventLoop loop;
    int code = fleet_exit::Cancelled;
    QObject::connect(&fleet, &FleetRun::finished, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    fleet.start();
    loop.exec();
    if (code == fleet_exit::Cancelled)
        reportStopped(fleet.outcomes(), err);

    if (command.reportFile.isEmpty())
        return code;
    if (code == fleet_exit::Cancelled) {
        report.discard(); // a cut-off account would read as a whole one
        return code;
    }
    if (!report.commit(fleet.outcomes(), &why)) {
        err << "Error!!! " << why << "; an older report is left as it was\n";
        err.flush();
        return fleet_exit::someFailed;
    }
    return code;
}

} // namespace tcp48260
