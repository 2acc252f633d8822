/*
 * Takes a fleet from the parsed request to the exit code. Request, list, file overlaps, report
 * path, images, resumed report and log folder are judged in turn, and a failure leaves through
 * usageError before the run is started. An event loop then lasts until FleetRun reports its end,
 * while its signals print lines as devices finish. Afterwards the facts are filled in from
 * fleet.outcomes() and its counters, and the report is committed or, after a stop, discarded.
 */
#include "updater/fleet/fleet_program.h"

#include "common/split_command_line.h"
#include "common/stop_signals.h"
#include "updater/cmdline/run_files.h"
#include "updater/fleet/device_list.h"
#include "updater/fleet/fleet_document.h"
#include "updater/fleet/fleet_images.h"
#include "updater/fleet/fleet_logs.h"
#include "updater/fleet/fleet_report.h"
#include "updater/fleet/fleet_resume.h"
#include "updater/fleet/fleet_run.h"
#include "updater/sequence/result_envelope.h"
#include "updater/sequence/update_request_check.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace tcp48260 {

namespace {

// After a stop, the devices that did not end on their own, so none is taken for updated.
void reportStopped(const QList<DeviceOutcome> &outcomes, QTextStream &err) {
    // Refused and carried-over devices get no line here: notStarted() is false for both, and
    // neither was at risk.
    for (const DeviceOutcome &o : outcomes) {
        if (o.notStarted())
            err << o.device.name() << "  not started\n";
        else if (o.exitCode == fleet_exit::Cancelled)
            err << o.device.name()
                << "  stopped before the end: it may hold a partly written image; update it again\n";
    }
    err.flush();
}

} // namespace

int runFleet(const ser48260::UpdateRequest &update, const QStringList &arguments, const QString &programVersion,
             QTextStream &out, QTextStream &err, const ser48260::AutoSettings &settings) {
    auto usageError = [&err](const QString &text) {
        err << text << '\n';
        err.flush();
        return ser48260::exit_code::nothingAsked;
    };
    FleetFacts facts;
    // Taken before the checks, so the reported span includes the time spent building images.
    facts.started = QDateTime::currentDateTime();
    const QString problem = ser48260::requestProblem(update);
    if (!problem.isEmpty())
        return usageError(problem);
    const ser48260::LeadingOptions &options = update.options;
    const DeviceList list = readDeviceList(options.fleetFile);
    if (!list.problem.isEmpty())
        return usageError(list.problem);
    // The log files are named by folderName(), so the overlap check needs these names before
    // anything is written.
    QStringList deviceFolders;
    for (const FleetDevice &device : list.devices)
        deviceFolders << device.folderName();
    const QString overlap = ser48260::runFilesProblem(update, deviceFolders);
    if (!overlap.isEmpty())
        return usageError(overlap);
    FleetReport report;
    QString why;
    // Nothing is written yet: open() only judges the path and remembers it for commit() at the
    // end.
    if (!options.reportFile.isEmpty() && !report.open(options.reportFile, &why))
        return usageError(QStringLiteral("Error!!! %1").arg(why));

    FleetImages images;
    if (!images.prepare(list.devices, update, QDir::toNativeSeparators(options.fleetFile), &why))
        return usageError(why);
    QList<DeviceOutcome> devices;
    // images() has one entry per device in the list's order, so one index serves both lists.
    for (qsizetype i = 0; i < list.devices.size(); ++i) {
        DeviceOutcome outcome;
        outcome.device = list.devices[i];
        outcome.image = images.images()[i];
        if (outcome.refused())
            outcome.exitCode = ser48260::exit_code::nothingAsked; // never contacted
        devices.append(outcome);
    }
    if (update.Do_FW)
        facts.firmware = digestOf(update.Firmware_File);
    // Has to follow both the image preparation and the firmware digest, whose hashes it compares
    // with the old report, and to precede FleetRun, which must know which devices to leave alone.
    if (!options.resumeReport.isEmpty() && !carryOverEarlier(options.resumeReport, facts.firmware, devices, &why))
        return usageError(why);

    if (!options.logPath.isEmpty() && !QDir().mkpath(options.logPath))
        return usageError(QStringLiteral("Error!!! --log with --fleet names a folder; %1 cannot be one")
                              .arg(QDir::toNativeSeparators(options.logPath)));
    // Built even without a log folder, but handed to the fleet only when there is one. Declared
    // before the fleet, it is destroyed after it, so the pointer given below stays valid.
    const FleetLogs logs(options.logPath, options.logFrames,
                         {QStringLiteral("Command line: %1").arg(joinCommandLine(arguments)),
                          QStringLiteral("Program: TCP_48260_Update %1").arg(programVersion)});

    // Lines for people; with --json the document alone goes to standard output.
    auto say = [&](const QString &line) {
        if (options.json)
            return;
        out << line << '\n';
        out.flush();
    };
    // Warnings go to err even with --json, which keeps standard output for the document. Devices
    // that will not run get their line now, since the closing loop covers only those not started.
    for (const DeviceOutcome &o : devices) {
        for (const QString &warning : o.image.warnings)
            err << o.device.name() << "  " << warning << '\n';
        if (!o.toRun())
            say(outcomeLine(o));
    }
    err.flush();

    // A parallel count of 0 or less means none was chosen, and the default is used.
    FleetRun fleet(devices, update, options.parallel > 0 ? options.parallel : defaultParallel, settings);
    fleet.waves = options.waves;
    fleet.maxFailures = options.maxFailures;
    if (!options.logPath.isEmpty())
        fleet.logs = &logs;
    StopSignals stop;
    // A stop is passed on as a request to cancel; the loop below keeps running until the fleet
    // reports its end.
    QObject::connect(&stop, &StopSignals::stopRequested, &fleet, &FleetRun::cancel);
    if (!options.waves.isEmpty())
        QObject::connect(&fleet, &FleetRun::waveStarted, &fleet, [&](int wave, int size) {
            err << "Wave " << wave << ": " << size << (size == 1 ? " device\n" : " devices\n");
            err.flush();
        });
    QObject::connect(&fleet, &FleetRun::deviceEnded, &fleet,
                     [&](int index) { say(outcomeLine(fleet.outcomes().at(index))); });
    QObject::connect(&fleet, &FleetRun::problem, &fleet, [&](int index, const QString &text) {
        err << fleet.outcomes().at(index).device.name() << "  " << text << '\n';
        err.flush();
    });
    QEventLoop loop;
    // If the loop is left by anything other than finished, such as the application quitting, the
    // run counts as cancelled and no report is written.
    int code = fleet_exit::Cancelled;
    QObject::connect(&fleet, &FleetRun::finished, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    fleet.start();
    loop.exec();
    if (code == fleet_exit::Cancelled) {
        reportStopped(fleet.outcomes(), err);
    } else {
        // waveSizes() holds the waves that ran, so its length is the number of the last one: sizes
        // 1 and 5 give "Wave 2".
        if (fleet.stoppedByFailures()) {
            err << "Wave " << fleet.waveSizes().size() << " ended with " << fleet.failures()
                << " failed, more than --max-failures "
                << options.maxFailures.value_or(ser48260::DeviceShare{}).text() << " allows: no further wave\n";
            err.flush();
        }
        // Devices left over by the end of the run get their line only now, because until then they
        // might still have been started.
        for (const DeviceOutcome &o : fleet.outcomes())
            if (o.notStarted())
                say(outcomeLine(o));
    }

    facts.programVersion = programVersion;
    facts.list = options.fleetFile;
    facts.ended = QDateTime::currentDateTime();
    facts.fw = update.Do_FW;
    facts.fr = update.Do_FR;
    facts.pw = update.Do_PW;
    facts.pr = update.Do_PR;
    facts.waves = fleet.waveSizes();
    facts.maxFailures = options.maxFailures ? options.maxFailures->text() : QString();
    facts.stoppedByFailures = fleet.stoppedByFailures();
    facts.resumed = options.resumeReport;
    facts.exitCode = code;
    // Returning here also skips the JSON output, so after a stop a reader of standard output gets
    // no document and must go by the exit code.
    if (code == fleet_exit::Cancelled) {
        report.discard(); // a cut-off account would read as a whole one
        return code;
    }
    // The document is built with the run's own code. If it cannot be stored, the code becomes
    // someFailed, even after a run in which all devices ended well.
    if (!options.reportFile.isEmpty() && !report.commit(fleetDocument(facts, fleet.outcomes()), &why)) {
        err << "Error!!! " << why << "; an older report is left as it was\n";
        err.flush();
        code = fleet_exit::someFailed;
    }
    if (options.json) {
        // Set again because a failed commit may have changed the code: the document on standard
        // output must agree with the value returned.
        facts.exitCode = code;
        out << ser48260::resultJson(fleetDocument(facts, fleet.outcomes()));
        out.flush();
    }
    return code;
}

} // namespace tcp48260
