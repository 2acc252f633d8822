#include "updater/cmdline/update_args.h"

namespace ser48260 {

UpdateArgs::Mode UpdateArgs::mode() const {
    if (Do_FW || Do_PW)
        return Mode::Automatic;
    // "--unattended" alone asks for nothing; it must not open the manual panel.
    if (Arg_Count == 0 && !Unattended)
        return Mode::Manual;
    return Mode::Nothing;
}

UpdateArgs parseUpdateArgs(const QStringList &argsIn) {
    QStringList args = argsIn;
    UpdateArgs a;
    if (!args.isEmpty() && args.first() == QLatin1String(unattendedOption)) {
        a.Unattended = true;
        args.removeFirst();
    }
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

} // namespace ser48260
