#include "updater/sequence/update_request_check.h"

#include "common/image_shape.h"
#include "updater/cmdline/program_info.h"
#include "updater/cmdline/run_files.h"
#include "updater/link/port_node.h"
#include "updater/link/regular_file.h"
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

// The file --read-config fills is written only once the memory is read: its folder must be there
// before the device is.
QString readConfigFault(const QString &path) {
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (info.isDir())
        return QStringLiteral("Error!!! --read-config %1 is a folder; it names the file to write").arg(shown);
    if (info.exists() && !info.isFile())
        return QStringLiteral("Error!!! --read-config %1 is not a regular file").arg(shown);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("Error!!! --read-config %1: the folder %2 does not exist")
            .arg(shown, QDir::toNativeSeparators(folder.filePath()));
    return {};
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

// Why the line itself cannot be read, or empty.
QString lineProblem(const UpdateRequest &r) {
    const QString usage = usageText(r.entry);
    if (!r.options.problem.isEmpty())
        return r.options.problem + QLatin1Char('\n') + usage;
    if (r.entry == UpdateEntry::Fleet && r.options.fleetFile.isEmpty())
        return QStringLiteral("Error!!! --parallel, --report, --waves, --max-failures and --resume need --fleet FILE\n") +
               usage;
    const int device = deviceArguments(r.entry);
    if (!r.options.readConfigFile.isEmpty()) {
        // The device alone: a token meant as an update must not pass unnoticed.
        if (r.Arg_Count != device || r.mode() != UpdateRequest::Mode::ReadConfig)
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

// Why the files an automatic update reads cannot serve it, one line each, or empty: the firmware
// image when FW is asked; when PW is asked, the configuration image and, for the serial updater,
// the project folder it lies in. Each image must be a readable regular file that fits its range.
QString updateFilesProblem(const UpdateRequest &args) {
    QStringList faults;
    if (args.Do_FW)
        faults << imageFault(QStringLiteral("Firmware image"), args.Firmware_File, boot::firmwareRange);
    if (args.Do_PW) {
        const QString folder = args.projectImage.isEmpty() ? folderFault(args.Project_Folder) : QString();
        const QString image = folder.isEmpty() ? imageFault(QStringLiteral("Configuration image"),
                                                            args.projectFile(), boot::projectRange)
                                               : folder;
        faults << (image.isEmpty() ? linkImageFault(args) : image);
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
    return mode == UpdateRequest::Mode::Automatic ? updateFilesProblem(r) : readConfigFault(r.options.readConfigFile);
}

} // namespace ser48260
