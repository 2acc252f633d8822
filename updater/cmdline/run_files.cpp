/*
 * Works out which files a run will read and write, and finds a command line in which a written
 * file would fall on a read one or on another written one. filesRead and filesWritten list the
 * names from the request; runFilesProblem turns each into a destination and compares them in
 * pairs. The result is a message for the first clash, or an empty string. The check belongs before
 * the run opens its files, since the message says that nothing was opened.
 */
#include "updater/cmdline/run_files.h"

#include "common/file_identity.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace ser48260 {

namespace {

// Where a name leads: the identity of what is there, or the path a file made there will have.
struct Destination {
    std::optional<FileIdentity> identity;
    QString path;
};

// The part of the path that exists is taken as the system resolves it (links, "..");
// the folders still to be made are taken as written.
Destination destinationOf(const QString &given) {
    QString path = QDir::fromNativeSeparators(given);
    // A link that leads nowhere yet will make its target.
    for (int hops = 0; hops < 16; ++hops) {
        // exists() follows the link, so only a dangling one is walked further. The limit of
        // sixteen hops ends a circle of links.
        const QFileInfo link(path);
        if (!link.isSymLink() || link.exists())
            break;
        path = link.symLinkTarget();
    }
    if (QFileInfo(path).isRelative())
        path = QDir::currentPath() + QLatin1Char('/') + path;
    QString resolved;
    if (QFileInfo::exists(path)) {
        resolved = QFileInfo(path).canonicalFilePath();
    } else {
        // Climbs to the deepest folder that exists, then puts the rest back: with only /a there,
        // /a/new/x.log becomes the resolved /a followed by new/x.log. The slash added in the test
        // turns the empty first part of an absolute path into the root.
        QStringList parts = path.split(QLatin1Char('/'));
        QStringList rest;
        while (parts.size() > 1 && !QFileInfo::exists(parts.join(QLatin1Char('/')) + QLatin1Char('/')))
            rest.prepend(parts.takeLast());
        const QString base = parts.join(QLatin1Char('/')) + QLatin1Char('/');
        resolved = QDir::cleanPath(QFileInfo(base).canonicalFilePath() + QLatin1Char('/') +
                                   rest.join(QLatin1Char('/')));
    }
    return {fileIdentity(resolved), resolved};
}

bool sameDestination(const Destination &a, const Destination &b) {
    // A destination with an identity never equals one without, as an empty optional differs from a
    // filled one. The paths decide only when neither has an identity.
    if (a.identity || b.identity)
        return a.identity == b.identity;
    return a.path.compare(b.path, fileNameCase()) == 0;
}

QString shown(const RunFile &f) {
    return f.what + QLatin1Char(' ') + QDir::toNativeSeparators(f.path);
}

void addBackups(QList<RunFile> &files, const QString &folder, bool firmware) {
    const QDir dir(folder);
    // Marked as a folder, so that runFilesProblem lets it coincide with another folder; the copies
    // inside are compared as files.
    files.append({folder, QStringLiteral("--backup folder"), true});
    files.append({dir.filePath(QLatin1String(configBackupName)), QStringLiteral("--backup copy")});
    if (firmware)
        files.append({dir.filePath(QLatin1String(firmwareBackupName)), QStringLiteral("--backup copy")});
}

} // namespace

QList<RunFile> filesRead(const UpdateRequest &r) {
    QList<RunFile> files;
    if (r.mode() == UpdateRequest::Mode::Automatic) {
        // An image is listed only when its token asks for it; the name given beside a NO can clash
        // with nothing.
        if (r.Do_FW && !r.Firmware_File.isEmpty())
            files.append({r.Firmware_File, QStringLiteral("firmware image")});
        if (r.Do_PW && !r.projectFile().isEmpty())
            files.append({r.projectFile(), QStringLiteral("configuration image")});
    }
    if (r.mode() == UpdateRequest::Mode::Audit && !r.projectFile().isEmpty())
        files.append({r.projectFile(), QStringLiteral("configuration image")});
    if (r.mode() == UpdateRequest::Mode::Audit && !r.options.auditFirmware.isEmpty())
        files.append({r.options.auditFirmware, QStringLiteral("firmware image")});
    if (!r.options.fleetFile.isEmpty())
        files.append({r.options.fleetFile, QStringLiteral("--fleet list")});
    if (!r.options.resumeReport.isEmpty())
        files.append({r.options.resumeReport, QStringLiteral("--resume report")});
    return files;
}

QList<RunFile> filesWritten(const UpdateRequest &r, const QStringList &fleetDevices) {
    const LeadingOptions &o = r.options;
    QList<RunFile> files;
    if (!o.readConfigFile.isEmpty())
        files.append({o.readConfigFile, QStringLiteral("--read-config file")});
    if (!o.readFirmwareFile.isEmpty())
        files.append({o.readFirmwareFile, QStringLiteral("--read-firmware file")});
    if (!o.reportFile.isEmpty())
        files.append({o.reportFile, QStringLiteral("--report file")});
    const bool automatic = r.mode() == UpdateRequest::Mode::Automatic;
    if (r.entry != UpdateEntry::Fleet) {
        if (!o.logPath.isEmpty())
            files.append({o.logPath, QStringLiteral("--log file")});
        if (automatic && !r.backupFolder.isEmpty())
            addBackups(files, r.backupFolder, r.Do_FW);
        return files;
    }
    // For a fleet, --log names a folder, and each device's file is listed inside it: device d with
    // --log logs gives logs/d.log.
    if (!o.logPath.isEmpty())
        files.append({o.logPath, QStringLiteral("--log folder"), true});
    if (automatic && !r.backupFolder.isEmpty())
        files.append({r.backupFolder, QStringLiteral("--backup folder"), true});
    for (const QString &device : fleetDevices) {
        if (!o.logPath.isEmpty())
            files.append({QDir(o.logPath).filePath(device + QStringLiteral(".log")), QStringLiteral("--log file")});
        if (automatic && !r.backupFolder.isEmpty())
            addBackups(files, QDir(r.backupFolder).filePath(device), r.Do_FW);
    }
    return files;
}

QString runFilesProblem(const UpdateRequest &r, const QStringList &fleetDevices) {
    const QList<RunFile> read = filesRead(r);
    const QList<RunFile> written = filesWritten(r, fleetDevices);
    QList<Destination> readTo;
    for (const RunFile &f : read)
        readTo.append(destinationOf(f.path));
    QList<Destination> writtenTo;
    for (const RunFile &f : written)
        writtenTo.append(destinationOf(f.path));
    for (qsizetype w = 0; w < written.size(); ++w) {
        // The call of arg with both texts at once fills the two places in one pass, so a %2 inside
        // a file name stays as it is.
        for (qsizetype i = 0; i < read.size(); ++i)
            if (sameDestination(writtenTo[w], readTo[i]))
                return QStringLiteral("Error!!! The %1 is the %2, which the run reads: nothing was opened")
                    .arg(shown(written[w]), shown(read[i]));
        // With v below w, each pair is looked at once. Two folders may be the same, such as a
        // fleet's --log and --backup, but a folder and a file may not.
        for (qsizetype v = 0; v < w; ++v)
            if (!(written[w].folder && written[v].folder) && sameDestination(writtenTo[w], writtenTo[v]))
                return QStringLiteral("Error!!! The %1 and the %2 are one file: nothing was opened")
                    .arg(shown(written[v]), shown(written[w]));
    }
    return {};
}

} // namespace ser48260
