#include "updater/cmdline/update_request.h"

#include "common/boot_command_line.h"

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

bool asksForFleet(const LeadingOptions &o) {
    return !o.fleetFile.isEmpty() || o.parallel > 0 || !o.reportFile.isEmpty() || !o.waves.isEmpty() ||
           o.maxFailures || !o.resumeReport.isEmpty();
}

// The audit's line: the device as the update line names it, then the image it should hold.
void readAuditLine(const QStringList &args, UpdateRequest &r) {
    const int device = r.entry == UpdateEntry::Serial ? 1 : r.entry == UpdateEntry::Ethernet ? 2 : 0;
    r.Port_Arg = args.value(0);
    const QString image = args.value(device);
    switch (r.entry) {
    case UpdateEntry::Serial:
        r.endpoint = UpdateEndpoint::serial(r.Port_Arg);
        r.Project_Folder = folderWithSeparator(image);
        break;
    case UpdateEntry::Ethernet:
        r.tcpPortText = args.value(1);
        readTcpEndpoint(r.Port_Arg, r.tcpPortText, r.endpoint, &r.endpointFault);
        if (!image.isEmpty())
            r.setProjectImage(image);
        break;
    case UpdateEntry::Fleet:
        r.Port_Arg.clear();
        if (!image.isEmpty())
            r.setProjectImage(image);
        break;
    }
}

} // namespace

UpdateRequest::Mode UpdateRequest::mode() const {
    // An option the program does not know means the line was not meant for it.
    if (!options.problem.isEmpty())
        return Mode::Nothing;
    if (options.audit)
        return Mode::Audit;
    // A read never writes: an update asked beside it is a line not understood.
    if (!options.readConfigFile.isEmpty() || !options.readFirmwareFile.isEmpty())
        return Do_FW || Do_PW || Port_Arg.isEmpty() ? Mode::Nothing : Mode::ReadMemory;
    if (Do_FW || Do_PW)
        return Mode::Automatic;
    // "--unattended" alone asks for nothing; it must not open the manual panel.
    if (Arg_Count == 0 && !Unattended && entry == UpdateEntry::Serial)
        return Mode::Manual;
    return Mode::Nothing;
}

QString UpdateRequest::deviceName() const {
    return endpoint.kind == UpdateEndpoint::Kind::None ? Port_Arg : endpoint.name();
}

QString UpdateRequest::deviceWords() const {
    if (endpoint.kind == UpdateEndpoint::Kind::Tcp)
        return QStringLiteral("IP address %1 (TCP port %2)").arg(endpoint.host()).arg(endpoint.tcpPort);
    return QStringLiteral("port ") + deviceName();
}

void UpdateRequest::setProjectImage(const QString &path) {
    projectImage = path;
    Project_Folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath() + QLatin1Char('/'));
}

UpdateRequest readUpdateRequest(const QStringList &argsIn, OptionSet program) {
    QStringList args = argsIn;
    UpdateRequest r;
    r.options = takeLeadingOptions(args, program);
    r.entry = program == OptionSet::Serial ? UpdateEntry::Serial
              : asksForFleet(r.options)     ? UpdateEntry::Fleet
                                            : UpdateEntry::Ethernet;
    r.Arg_Count = int(args.size());
    // A copy into a file has nothing to show, not even a usage error; a fleet has no window.
    r.Unattended = r.options.unattended || !r.options.readConfigFile.isEmpty() ||
                   !r.options.readFirmwareFile.isEmpty() || r.options.json ||
                   r.options.audit || r.entry == UpdateEntry::Fleet;
    r.backupFolder = r.options.backupFolder;
    if (r.options.audit) {
        readAuditLine(args, r);
        return r;
    }

    // A fleet's line is the Ethernet one without its device.
    const QStringList positional = r.entry == UpdateEntry::Fleet ? QStringList{QString(), QString()} + args : args;
    const BootCommandLine line = parseBootCommandLine(
        r.entry == UpdateEntry::Serial ? BootCommandLine::Link::Serial : BootCommandLine::Link::Tcp, positional);
    r.Port_Arg = line.device;
    r.tcpPortText = line.tcpPort;
    r.unknownToken = line.unknownToken;
    r.unknownTokenFor = line.unknownTokenFor;
    r.Do_FW = line.writeFirmware;
    r.Do_FR = line.readFirmware;
    r.Do_PW = line.writeProject;
    r.Do_PR = line.readProject;
    r.Firmware_File = line.firmware;
    if (r.entry == UpdateEntry::Serial) {
        r.Project_Folder = folderWithSeparator(line.project);
        r.endpoint = UpdateEndpoint::serial(line.device);
    } else {
        if (!line.project.isEmpty())
            r.setProjectImage(line.project);
        if (r.entry == UpdateEntry::Ethernet)
            readTcpEndpoint(line.device, line.tcpPort, r.endpoint, &r.endpointFault);
    }
    return r;
}

} // namespace ser48260
