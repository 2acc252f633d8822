#include "updater/cmdline/leading_options.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace ser48260 {

namespace {

struct OptionSpec {
    const char *name;
    bool takesValue;
    bool fleetOnly;
};

constexpr OptionSpec optionSpecs[] = {
    {"--unattended", false, false}, {"--log", true, false},     {"--log-frames", false, false},
    {"--fleet", true, true},        {"--parallel", true, true}, {"--report", true, true},
    {"--read-config", true, false}, {"--backup", true, false},  {"--waves", true, true},
    {"--max-failures", true, true}, {"--resume", true, true},   {"--json", false, false},
    {"--audit", false, false},      {"--read-firmware", true, false}, {"--firmware", true, false},
};

// Null means an unknown name or a fleet option outside the Ethernet set, so both get the same
// message.
const OptionSpec *findOption(const QString &arg, OptionSet accepted) {
    for (const OptionSpec &spec : optionSpecs) {
        if (arg == QLatin1String(spec.name))
            return spec.fleetOnly && accepted != OptionSet::Ethernet ? nullptr : &spec;
    }
    return nullptr;
}

bool isOperationToken(const QString &arg) {
    return arg.compare(QLatin1String("FW"), Qt::CaseInsensitive) == 0 ||
           arg.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
}

// Why the value of --log cannot be the log file the user meant, or empty. Kept to what is surely
// a slip: a file is taken, new or old; only a folder, a device or other special file, or the
// device's own name is refused. positional is the line after the options: when an update's
// first token stands where the device belongs, the log took the device's name.
QString implausibleLog(const QString &path, const QStringList &positional, OptionSet accepted) {
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("is a folder");
    if (info.exists() && !info.isFile())
        return QStringLiteral("is a device or another special file");
    const qsizetype deviceEnd = accepted == OptionSet::Ethernet ? 1 : 0; // the TCP port, or the serial port
    if (path == positional.value(0) || isOperationToken(positional.value(deviceEnd)))
        return QStringLiteral("is the device's name");
    return {};
}

} // namespace

LeadingOptions takeLeadingOptions(QStringList &args, OptionSet accepted) {
    LeadingOptions o;
    QStringList seen;
    auto fail = [&o](const QString &text) {
        if (o.problem.isEmpty())
            o.problem = text;
    };
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString name = args.takeFirst();
        if (name == QLatin1String("--"))
            break;
        const OptionSpec *spec = findOption(name, accepted);
        if (!spec) {
            fail(QStringLiteral("Error!!! Unknown option: %1").arg(name));
            continue;
        }
        if (seen.contains(name))
            fail(QStringLiteral("Error!!! Option given twice: %1").arg(name));
        seen.append(name);
        QString value;
        if (spec->takesValue) {
            // A value is whatever follows, even when it starts with "--": a file may be named so.
            if (args.isEmpty() || args.first().isEmpty()) {
                fail(QStringLiteral("Error!!! Option %1 needs a value").arg(name));
                continue;
            }
            value = args.takeFirst();
        }
        if (name == QLatin1String("--unattended")) {
            o.unattended = true;
        } else if (name == QLatin1String("--log")) {
            o.logPath = value;
        } else if (name == QLatin1String("--log-frames")) {
            o.logFrames = true;
        } else if (name == QLatin1String("--fleet")) {
            o.fleetFile = value;
        } else if (name == QLatin1String("--report")) {
            o.reportFile = value;
        } else if (name == QLatin1String("--read-config")) {
            o.readConfigFile = value;
        } else if (name == QLatin1String("--read-firmware")) {
            o.readFirmwareFile = value;
        } else if (name == QLatin1String("--firmware")) {
            o.auditFirmware = value;
        } else if (name == QLatin1String("--backup")) {
            o.backupFolder = value;
        } else if (name == QLatin1String("--json")) {
            o.json = true;
        } else if (name == QLatin1String("--audit")) {
            o.audit = true;
        } else if (name == QLatin1String("--resume")) {
            o.resumeReport = value;
        } else if (name == QLatin1String("--max-failures")) {
            DeviceShare share;
            if (readDeviceShare(value, &share))
                o.maxFailures = share;
            else
                fail(QStringLiteral("Error!!! Not a number or share of devices: --max-failures %1").arg(value));
        } else if (name == QLatin1String("--waves")) {
            for (const QString &size : value.split(QLatin1Char(','))) {
                DeviceShare share;
                if (!readDeviceShare(size, &share) || share.number == 0) {
                    fail(QStringLiteral("Error!!! Not a list of wave sizes (1,10%,100%): --waves %1").arg(value));
                    o.waves.clear();
                    break;
                }
                o.waves.append(share);
            }
        } else if (name == QLatin1String("--parallel")) {
            bool ok = false;
            const int n = value.toInt(&ok, 10);
            if (!ok || n < 1 || value.startsWith(u'+'))
                fail(QStringLiteral("Error!!! Not a number of devices at once: %1").arg(value));
            else
                o.parallel = n;
        }
    }
    // A fleet's --log names a folder; the fleet looks at it itself.
    if (!o.logPath.isEmpty() && o.fleetFile.isEmpty()) {
        const QString why = implausibleLog(o.logPath, args, accepted);
        if (!why.isEmpty()) {
            fail(QStringLiteral("Error!!! --log needs the name of a log file: %1 %2")
                     .arg(QDir::toNativeSeparators(o.logPath), why));
            o.logPath.clear(); // nothing is written there, not even this problem
        }
    }
    // Frames alone would be written nowhere.
    if (o.logFrames && o.logPath.isEmpty())
        fail(QStringLiteral("Error!!! --log-frames needs --log FILE"));
    // A read writes nothing, so there is nothing to back up.
    const std::pair<const char *, const QString &> copies[] = {{"--read-config", o.readConfigFile},
                                                               {"--read-firmware", o.readFirmwareFile}};
    for (const auto &[copy, file] : copies) {
        if (file.isEmpty())
            continue;
        if (!o.backupFolder.isEmpty())
            fail(QStringLiteral("Error!!! --backup goes with an update, not with %1").arg(QLatin1String(copy)));
        if (!o.fleetFile.isEmpty())
            fail(QStringLiteral("Error!!! %1 reads one device, not a --fleet").arg(QLatin1String(copy)));
        if (o.json)
            fail(QStringLiteral("Error!!! --json goes with an update or a --fleet, not with %1").arg(QLatin1String(copy)));
    }
    // The positional FIRMWARE names an update's image; this one only what an audit compares with.
    if (!o.auditFirmware.isEmpty() && !o.audit)
        fail(QStringLiteral("Error!!! --firmware goes with --audit"));
    if (!o.auditFirmware.isEmpty() && !o.fleetFile.isEmpty())
        fail(QStringLiteral("Error!!! --firmware audits one device, not a --fleet"));
    // One wave has no "next" to stop before.
    if (o.maxFailures && o.waves.isEmpty())
        fail(QStringLiteral("Error!!! --max-failures needs --waves"));
    return o;
}

QString leadingOptionsUsage() {
    return QStringLiteral("[--unattended] [--json] [--log FILE] [--log-frames] [--backup DIR]");
}

} // namespace ser48260
