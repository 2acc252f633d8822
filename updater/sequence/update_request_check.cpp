#include "updater/sequence/update_request_check.h"

#include "common/image_shape.h"
#include "updater/cmdline/program_info.h"
#include "updater/cmdline/run_files.h"
#include "updater/link/port_node.h"
#include "updater/link/regular_file.h"
#include "updater/sequence/configuration_audit.h"
#include "updater/sequence/update_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ser48260 {

namespace {

QString imageFault(const QString &what, const QString &path, const boot::MemRange &range) {
    qint64 size = 0;
    const ImageCheck check = checkImage(path, range, false, &size);
    if (check != ImageCheck::Fits)
        return imageProblem(what, path, range, check, size);
    QFile probe;
    QString why;
    if (!openRegularFile(probe, path, QIODevice::ReadOnly, &why))
        return QStringLiteral("%1 %2 cannot be read: %3").arg(what, QDir::toNativeSeparators(path), why);
    return {};
}

// A configuration image the device on this link cannot use: the other generation's image, told by
// its shape. An image of neither shape (a backup of erased memory, a test pattern) is the user's.
QString linkImageFault(const UpdateRequest &r) {
    QFile file;
    if (!openRegularFile(file, r.projectFile(), QIODevice::ReadOnly))
        return {};
    const std::optional<DeviceProfiles::Image> shape = ImageShape::shapeOf(file.read(boot::projectRange.bytes()));
    const DeviceProfiles::Image needed = DeviceProfiles::forLink(r.link()).image;
    if (!shape || *shape == needed)
        return {};
    return QStringLiteral("Configuration image %1 is a %2; over %3 the device takes a %4: nothing was written")
        .arg(QDir::toNativeSeparators(r.projectFile()), DeviceProfiles::imageFileName(*shape),
             r.link() == DeviceProfiles::Link::Serial ? QStringLiteral("the serial port")
                                                      : QStringLiteral("Ethernet"),
             DeviceProfiles::imageFileName(needed));
}

// The file a copy fills is written only once the memory is read: its folder must be there
// before the device is.
QString copyFileFault(const char *option, const QString &path) {
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    const QLatin1String name(option);
    if (info.isDir())
        return QStringLiteral("Error!!! %1 %2 is a folder; it names the file to write").arg(name, shown);
    if (info.exists() && !info.isFile())
        return QStringLiteral("Error!!! %1 %2 is not a regular file").arg(name, shown);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("Error!!! %1 %2: the folder %3 does not exist")
            .arg(name, shown, QDir::toNativeSeparators(folder.filePath()));
    return {};
}

QString copyFilesFault(const LeadingOptions &o) {
    const QString config = copyFileFault("--read-config", o.readConfigFile);
    return config.isEmpty() ? copyFileFault("--read-firmware", o.readFirmwareFile) : config;
}

QString folderFault(const QString &folder) {
    if (folder.isEmpty())
        return {}; // the image check names what is missing
    // Looked at without its closing separator, so that a file there is named as one.
    const QFileInfo info(QDir::cleanPath(folder));
    const QString shown = QDir::toNativeSeparators(folder);
    if (!info.exists())
        return QStringLiteral("Project folder %1 not found").arg(shown);
    if (!info.isDir())
        return QStringLiteral("Project folder %1 is not a folder").arg(shown);
    return {};
}

// The positional arguments that name the device: the port, the address and its TCP port, or
// none for a fleet, whose devices come from its list.
int deviceArguments(UpdateEntry entry) {
    switch (entry) {
    case UpdateEntry::Serial:
        return 1;
    case UpdateEntry::Ethernet:
        return 2;
    case UpdateEntry::Fleet:
        break;
    }
    return 0;
}

// An audit reads the device and the image it should hold, nothing more: what an option would add
// to it (a copy, a backup, a wave to stop before, a run to resume) has no place in it.
QString auditLineProblem(const UpdateRequest &r, int device) {
    const LeadingOptions &o = r.options;
    const QStringList beside = {
        o.readConfigFile.isEmpty() ? QString() : QStringLiteral("--read-config"),
        o.readFirmwareFile.isEmpty() ? QString() : QStringLiteral("--read-firmware"),
        o.backupFolder.isEmpty() ? QString() : QStringLiteral("--backup"),
        o.waves.isEmpty() ? QString() : QStringLiteral("--waves"),
        o.maxFailures ? QStringLiteral("--max-failures") : QString(),
        o.resumeReport.isEmpty() ? QString() : QStringLiteral("--resume"),
    };
    for (const QString &option : beside)
        if (!option.isEmpty())
            return QStringLiteral("Error!!! %1 goes with an update, not with --audit").arg(option);
    // A fleet's lines may each name their own image, so its IMAGE may be left out.
    const bool fits = r.entry == UpdateEntry::Fleet ? r.Arg_Count <= 1 : r.Arg_Count == device + 1;
    return fits ? QString() : usageText(r.entry);
}

// Why the line itself cannot be read, or empty.
QString lineProblem(const UpdateRequest &r) {
    const QString usage = usageText(r.entry);
    if (!r.options.problem.isEmpty())
        return r.options.problem + QLatin1Char('\n') + usage;
    if (r.entry == UpdateEntry::Fleet && r.options.fleetFile.isEmpty())
        return QStringLiteral("Error!!! --parallel, --report, --waves, --max-failures and --resume need --fleet FILE\n") +
               usage;
    const int device = deviceArguments(r.entry);
    if (r.options.audit)
        return auditLineProblem(r, device);
    if (!r.options.readConfigFile.isEmpty() || !r.options.readFirmwareFile.isEmpty()) {
        // The device alone: a token meant as an update must not pass unnoticed.
        if (r.Arg_Count != device || r.mode() != UpdateRequest::Mode::ReadMemory)
            return usage;
        return {};
    }
    // Every argument, always: a file left off must not be taken from the working folder. The
    // serial updater reads a missing one as empty, as it always has; its images are looked at.
    if (r.entry != UpdateEntry::Serial && r.Arg_Count != device + 6)
        return usage;
    // A slip in a token must not quietly become NO and leave out a step the user asked for.
    if (!r.unknownToken.isEmpty())
        return QStringLiteral("Error!!! Not an operation: %1 (%2 or NO)").arg(r.unknownToken, r.unknownTokenFor);
    return {};
}

QString deviceProblem(const UpdateRequest &r) {
    if (!r.endpointFault.isEmpty())
        return QStringLiteral("Error!!! ") + r.endpointFault;
    if (r.entry == UpdateEntry::Serial) {
        const QString why = portNodeProblem(r.Port_Arg);
        if (!why.isEmpty())
            return QStringLiteral("Error!!! Not a serial port: %1 (%2)").arg(QDir::toNativeSeparators(r.Port_Arg), why);
    }
    return {};
}

// The configuration image and, for the serial updater, the project folder it lies in.
QString configurationImageFault(const UpdateRequest &args) {
    const QString folder = args.projectImage.isEmpty() ? folderFault(args.Project_Folder) : QString();
    const QString image =
        folder.isEmpty() ? imageFault(QStringLiteral("Configuration image"), args.projectFile(), boot::projectRange)
                         : folder;
    return image.isEmpty() ? linkImageFault(args) : image;
}

// Why the files an automatic update reads cannot serve it, one line each, or empty: the firmware
// image when FW is asked, or an audit compares with it; when PW is asked, or an audit compares
// with it, the configuration image. Each image must be a readable regular file that fits its range.
QString updateFilesProblem(const UpdateRequest &args) {
    QStringList faults;
    if (args.Do_FW)
        faults << imageFault(QStringLiteral("Firmware image"), args.Firmware_File, boot::firmwareRange);
    if (args.readsFirmware() && args.mode() == UpdateRequest::Mode::Audit)
        faults << imageFault(QStringLiteral("Firmware image"), args.options.auditFirmware, boot::firmwareRange);
    // A fleet's audit without IMAGE compares each device with its own line's.
    const bool audited = args.mode() == UpdateRequest::Mode::Audit &&
                         (args.entry != UpdateEntry::Fleet || !args.projectImage.isEmpty());
    if (args.Do_PW || audited) {
        const QString image = configurationImageFault(args);
        faults << (image.isEmpty() && audited ? expectedImageFault(args.projectFile()) : image);
    }
    faults.removeAll(QString());
    for (QString &f : faults)
        f.prepend(QStringLiteral("Error!!! "));
    return faults.join(QLatin1Char('\n'));
}

} // namespace

QString requestProblem(const UpdateRequest &r) {
    const QString line = lineProblem(r);
    if (!line.isEmpty())
        return line;
    const UpdateRequest::Mode mode = r.mode();
    if (mode == UpdateRequest::Mode::Manual)
        return {};
    if (mode == UpdateRequest::Mode::Nothing)
        return QStringLiteral("Error!!! No update must do into device.");
    const QString device = deviceProblem(r);
    if (!device.isEmpty())
        return device;
    const QString overlap = runFilesProblem(r);
    if (!overlap.isEmpty())
        return overlap;
    return mode == UpdateRequest::Mode::ReadMemory ? copyFilesFault(r.options) : updateFilesProblem(r);
}

} // namespace ser48260
