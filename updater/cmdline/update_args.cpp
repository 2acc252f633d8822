#include "updater/cmdline/update_args.h"

#include <QDir>
#include <QFileInfo>

namespace ser48260 {

namespace {

// A folder given without its closing separator still means that folder, not a name beside it
// ("bin" + "bank.bin" would be "binbank.bin"). A closing backslash is left as it is everywhere:
// that is how the configurator's line for Windows ends the folder.
QString folderWithSeparator(const QString &folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QDir::separator();
}

} // namespace

UpdateArgs::Mode UpdateArgs::mode() const {
    // An option the program does not know means the line was not meant for it.
    if (!options.problem.isEmpty())
        return Mode::Nothing;
    // A read never writes: an update asked beside it is a line not understood.
    if (!options.readConfigFile.isEmpty())
        return Do_FW || Do_PW || Port_Arg.isEmpty() ? Mode::Nothing : Mode::ReadConfig;
    if (Do_FW || Do_PW)
        return Mode::Automatic;
    // "--unattended" alone asks for nothing; it must not open the manual panel.
    if (Arg_Count == 0 && !Unattended)
        return Mode::Manual;
    return Mode::Nothing;
}

UpdateArgs updateArgsFrom(const BootCommandLine &line, const LeadingOptions &options, int argCount) {
    UpdateArgs a;
    a.options = options;
    // A copy into a file has nothing to show, not even a usage error.
    a.Unattended = options.unattended || !options.readConfigFile.isEmpty();
    a.backupFolder = options.backupFolder;
    a.Arg_Count = argCount;
    a.Port_Arg = line.device;
    a.Do_FW = line.writeFirmware;
    a.Do_FR = line.readFirmware;
    a.Do_PW = line.writeProject;
    a.Do_PR = line.readProject;
    a.Firmware_File = line.firmware;
    if (line.link == BootCommandLine::Link::Serial) {
        a.Project_Folder = folderWithSeparator(line.project);
    } else if (!line.project.isEmpty()) {
        a.projectImage = line.project;
        a.Project_Folder =
            QDir::toNativeSeparators(QFileInfo(line.project).absolutePath() + QLatin1Char('/'));
    }
    return a;
}

UpdateArgs parsePositionalUpdateArgs(const QStringList &args, const LeadingOptions &options) {
    return updateArgsFrom(parseBootCommandLine(BootCommandLine::Link::Serial, args), options,
                          int(args.size()));
}

UpdateArgs parseUpdateArgs(const QStringList &argsIn) {
    QStringList args = argsIn;
    const LeadingOptions options = takeLeadingOptions(args, OptionSet::Serial);
    return parsePositionalUpdateArgs(args, options);
}

QString serialUsage() {
    return QStringLiteral("Usage: Ser_48260_Update %1 <port> FW|NO FR|NO PW|NO PR|NO <firmware image> "
                          "<project folder>\n"
                          "   or: Ser_48260_Update [--log FILE] [--log-frames] --read-config FILE <port>")
        .arg(leadingOptionsUsage());
}

} // namespace ser48260
