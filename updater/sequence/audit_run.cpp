#include "updater/sequence/audit_run.h"

#include "updater/sequence/configuration_audit.h"
#include "updater/sequence/result_envelope.h"
#include "updater/sequence/unattended_run.h"

#include <optional>

namespace ser48260 {

int runAudit(AutoSequence &sequence, const UpdateRequest &request, QTextStream &out, QTextStream &err,
             bool terminal, StopSignals *stop, const ResultProgram *json) {
    SingleRunEnd end = driveUnattended(sequence, err, terminal, stop);
    std::optional<AuditVerdict> verdict;
    if (end.exitCode == exit_code::Ok) {
        verdict = auditConfiguration(request.projectFile(), sequence.heldConfiguration());
        end.exitCode = verdict->exitCode();
    }
    if (sequence.account && verdict)
        verdict->writeTo(*sequence.account);
    if (json) {
        out << resultJson(singleRunDocument(*json, request, end, verdict ? &*verdict : nullptr));
    } else {
        for (const QString &line : statusLines(end))
            out << line << '\n';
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
