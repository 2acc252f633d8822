/*
 * Drives the read of an audit to its end, compares what was read with the request's images and
 * turns the results into one exit code and one report. The comparisons use the contents the
 * sequence still holds after its run, so the read has to come first. The verdicts go to the
 * sequence's account when it has one, and to the output as plain lines or as JSON.
 */
#include "updater/sequence/audit_run.h"

#include "updater/sequence/configuration_audit.h"
#include "updater/sequence/firmware_audit.h"
#include "updater/sequence/result_envelope.h"
#include "updater/sequence/unattended_run.h"

#include <optional>

namespace ser48260 {

namespace {

// An image that could not be compared outweighs a difference, which outweighs sameness.
int combinedCode(int configuration, const std::optional<FirmwareVerdict> &firmware) {
    if (!firmware)
        return configuration;
    const int codes[] = {configuration, firmware->exitCode()};
    // The outer loop runs over the severities, so the place of a code in the array does not
    // matter: differs for the configuration with nothingAsked for the firmware gives nothingAsked.
    for (int worst : {exit_code::nothingAsked, exit_code::differs})
        for (int code : codes)
            if (code == worst)
                return worst;
    return exit_code::Ok;
}

} // namespace

int runAudit(AutoSequence &sequence, const UpdateRequest &request, QTextStream &out, QTextStream &err,
             bool terminal, StopSignals *stop, const ResultProgram *json) {
    SingleRunEnd end = driveUnattended(sequence, err, terminal, stop);
    std::optional<AuditVerdict> verdict;
    std::optional<FirmwareVerdict> firmware;
    // After a failed read both verdicts stay empty and the read's own code is returned.
    if (end.exitCode == exit_code::Ok) {
        if (request.readsFirmware())
            firmware = auditFirmware(request.options.auditFirmware, sequence.heldFirmware());
        verdict = auditConfiguration(request.projectFile(), sequence.heldConfiguration());
        end.exitCode = combinedCode(verdict->exitCode(), firmware);
    }
    if (sequence.account && firmware)
        firmware->writeTo(*sequence.account);
    if (sequence.account && verdict)
        verdict->writeTo(*sequence.account);
    if (json) {
        out << resultJson(singleRunDocument(*json, request, end, verdict ? &*verdict : nullptr,
                                            firmware ? &*firmware : nullptr));
    } else {
        for (const QString &line : statusLines(end))
            out << line << '\n';
        if (firmware)
            out << firmware->line() << '\n';
        if (verdict) {
            for (const QString &line : verdict->differenceLines())
                out << line << '\n';
            out << "AUDIT : " << verdict->summary() << '\n';
        }
    }
    out.flush();
    return end.exitCode;
}

} // namespace ser48260
