#include "updater/cmdline/update_args.h"

namespace ser48260 {

UpdateArgs::Mode UpdateArgs::mode() const {
    // An option the program does not know means the line was not meant for it.
    if (!options.problem.isEmpty())
        return Mode::Nothing;
    if (Do_FW || Do_PW)
        return Mode::Automatic;
    // "--unattended" alone asks for nothing; it must not open the manual panel.
    if (Arg_Count == 0 && !Unattended)
        return Mode::Manual;
    return Mode::Nothing;
}

UpdateArgs parsePositionalUpdateArgs(const QStringList &args, const LeadingOptions &options) {
    UpdateArgs a;
    a.options = options;
    a.Unattended = options.unattended;
    a.Arg_Count = int(args.size());
    auto at = [&args](int i) { return i < args.size() ? args.at(i) : QString(); };
    auto is = [&at](int i, const char *token) { return at(i).toUpper() == QLatin1String(token); };

    a.Port_Arg = at(0);
    a.Do_FW = is(1, "FW");
    a.Do_FR = a.Do_FW && is(2, "FR");
    a.Do_PW = is(3, "PW");
    a.Do_PR = a.Do_PW && is(4, "PR");
    a.Firmware_File = at(5);
    a.Project_Folder = at(6);
    return a;
}

UpdateArgs parseUpdateArgs(const QStringList &argsIn) {
    QStringList args = argsIn;
    const LeadingOptions options = takeLeadingOptions(args, OptionSet::Serial);
    return parsePositionalUpdateArgs(args, options);
}

QString serialUsage() {
    return QStringLiteral("Usage: Ser_48260_Update %1 <port> FW|NO FR|NO PW|NO PR|NO <firmware image> "
                          "<project folder>")
        .arg(leadingOptionsUsage());
}

} // namespace ser48260
