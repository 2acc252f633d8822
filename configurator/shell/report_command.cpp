/*
 * Writes a report about a configuration folder from the command line. The arguments are parsed
 * first; then the output name, the folder and a clash between output and inputs are checked, and
 * only after that are the texts, the optional update log and the optional fleet report loaded.
 * What was gathered goes into a ReportRequest for writeCommissioningReport, whose result decides
 * the exit code. A request that is turned down ends with code 2, a failed write with 1.
 */
#include "shell/report_command.h"

#include "common/file_identity.h"
#include "core/base_folders.h"
#include "lang/init_lang.h"
#include "lang/lang_file.h"
#include "lang/language_list.h"
#include "project/configuration_files.h"
#include "report/report_file.h"
#include "shell/command_texts.h"
#include "shell/version_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace {

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

struct ReportArguments {
    QString dir, file;
    QHash<QString, QString> options;
};

const QStringList kOptions = {QStringLiteral("--update-log"), QStringLiteral("--fleet-report"),
                              QStringLiteral("--lang")};

// Operands and options may be mixed: "cfg --lang de out.pdf" gives dir cfg, file out.pdf and the
// option --lang with the value de. A repeated option is refused, so neither value silently wins.
std::optional<ReportArguments> readArguments(const QStringList &params, QString *why) {
    ReportArguments a;
    QStringList positional;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString &p = params.at(i);
        if (!optionsEnded && p == QLatin1String("--")) {
            // From here on each parameter is an operand, even one that begins with a dash or is a
            // second "--".
            optionsEnded = true;
        } else if (optionsEnded || !p.startsWith(u'-') || p == QLatin1String("-")) {
            positional << p;
        } else if (!kOptions.contains(p)) {
            *why = QStringLiteral("--report: unknown option '%1'").arg(p);
            return std::nullopt;
        } else if (i + 1 >= params.size()) {
            *why = QStringLiteral("%1 needs a value").arg(p);
            return std::nullopt;
        } else if (a.options.contains(p)) {
            *why = QStringLiteral("%1 given twice").arg(p);
            return std::nullopt;
        } else {
            // The value is taken as it stands, even with a leading dash; the increment keeps the
            // loop from reading it again as an operand.
            a.options.insert(p, params.at(++i));
        }
    }
    if (positional.size() != 2) {
        *why = QStringLiteral("--report needs a configuration folder and the report's file");
        return std::nullopt;
    }
    a.dir = positional.at(0);
    a.file = positional.at(1);
    return a;
}

QString shown(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// The texts of a shipped language, chosen by its name ("German") or its code ("de").
std::optional<StringTables> languageTexts(const QString &code, QString *why) {
    // An empty value given to --lang ends here too, just as if the option were missing.
    if (code.isEmpty())
        return commandTexts(QString(), nullptr).value_or(StringTables::english());
    const QString folder = locateBaseFolders().Language_Dir;
    // English is a candidate even when the folder lists no file for it, and the check below keeps
    // a listed one from appearing twice.
    QStringList names = {QStringLiteral("English")};
    for (const QString &file : language_list::Create_Lang_List(folder))
        if (const QString stem = language_list::stemOf(file); !names.contains(stem, Qt::CaseInsensitive))
            names << stem;
    // Each candidate is loaded in turn, because a code such as "de" is matched against an entry in
    // the language's own texts. A fresh English table per round keeps one language's texts out of
    // the next.
    for (const QString &name : names) {
        StringTables texts = StringTables::english();
        QString chosen = name;
        int count = 0;
        Init_Lang(texts.SL_Lang, count, texts.ownTexts, folder, chosen);
        if (name.compare(code, Qt::CaseInsensitive) == 0 ||
            texts.own(T::qtLanguageCode).compare(code, Qt::CaseInsensitive) == 0)
            return texts;
    }
    *why = QStringLiteral("--lang '%1' is none of the shipped languages: %2").arg(code, names.join(QStringLiteral(", ")));
    return std::nullopt;
}

// A file an option names, read whole.
std::optional<QByteArray> inputFile(const QString &option, const QString &path, QString *why) {
    const QFileInfo info(path);
    // isFile follows links, so a link to a regular file passes, while a folder or a FIFO is
    // refused before open could block on it.
    if (!info.isFile()) {
        *why = QStringLiteral("%1 %2: %3").arg(option, shown(path),
                                                info.exists() ? QStringLiteral("not a regular file")
                                                              : QStringLiteral("no such file"));
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1 %2: %3").arg(option, shown(path), f.errorString());
        return std::nullopt;
    }
    return f.readAll();
}

// Why the report would be written over something it reads, or empty.
QString outputProblem(const ReportArguments &a) {
    if (QFileInfo(a.file).isDir())
        return QStringLiteral("%1: a folder, not a file for the report").arg(shown(a.file));
    const auto output = fileIdentity(a.file);
    if (!output)
        return {};
    const QDir dir(a.dir);
    const ConfigurationFiles names;
    QStringList inputs = {a.dir, dir.filePath(names.parGenName), dir.filePath(names.rpdoName),
                          dir.filePath(names.tpdoName), dir.filePath(QStringLiteral("bin"))};
    // The images are listed besides bin because a match with the folder would not cover the files
    // in it.
    for (const auto image : {DeviceProfiles::Image::Configuration, DeviceProfiles::Image::DeviceParameter})
        inputs << dir.filePath(QStringLiteral("bin/") + DeviceProfiles::imageFileName(image));
    for (const QString &option : {QStringLiteral("--update-log"), QStringLiteral("--fleet-report")})
        if (a.options.contains(option))
            inputs << a.options.value(option);
    // output has a value here, so an input without an identity compares unequal and causes no
    // refusal.
    for (const QString &input : inputs)
        if (fileIdentity(input) == output)
            return QStringLiteral("%1 is %2, which the report reads; it is not written over")
                .arg(shown(a.file), shown(input));
    return {};
}

} // namespace

int reportCommand(const QStringList &params, QTextStream &out, QTextStream &err) {
    // Ending for a request turned down after parsing; the second line tells the user that no file
    // was produced.
    auto refuse = [&](const QString &why) {
        err << "SW48260: " << why << "\nSW48260: no report written\n";
        err.flush();
        return exitUsage;
    };
    QString why;
    const auto a = readArguments(params, &why);
    if (!a) {
        err << "SW48260: " << why << "\nTry 'SW48260 --help'.\n";
        err.flush();
        return exitUsage;
    }
    if (!reportFormatOf(a->file))
        return refuse(QStringLiteral("%1: a report is a .pdf or an .html file").arg(shown(a->file)));
    if (!QFileInfo(a->dir).isDir())
        return refuse(QStringLiteral("%1: no such folder").arg(shown(a->dir)));
    if (!ConfigurationFiles::isConfigurationFolder(a->dir))
        return refuse(QStringLiteral("%1: no configuration: it holds none of ParGen.xml, rpdodef.xml, "
                                     "Transmit_Pdo.xml and bin")
                          .arg(shown(a->dir)));
    // Has to come before the writer runs, or the report could replace a file it still has to read.
    if (const QString problem = outputProblem(*a); !problem.isEmpty())
        return refuse(problem);
    const auto texts = languageTexts(a->options.value(QStringLiteral("--lang")), &why);
    if (!texts)
        return refuse(why);

    // log and fleet are declared at function level because the request keeps plain pointers to
    // them until the report is written.
    std::optional<UpdateLogFacts> log;
    if (a->options.contains(QStringLiteral("--update-log"))) {
        const QString path = a->options.value(QStringLiteral("--update-log"));
        const auto bytes = inputFile(QStringLiteral("--update-log"), path, &why);
        // bytes tells which step failed: inputFile already names the option and path in its
        // reason, while the reason from readUpdateLog gets the path put in front.
        if (!bytes || !(log = readUpdateLog(*bytes, &why)))
            return refuse(bytes ? QStringLiteral("%1: %2").arg(shown(path), why) : why);
    }
    std::optional<FleetFacts> fleet;
    if (a->options.contains(QStringLiteral("--fleet-report"))) {
        const QString path = a->options.value(QStringLiteral("--fleet-report"));
        const auto bytes = inputFile(QStringLiteral("--fleet-report"), path, &why);
        if (!bytes || !(fleet = readFleetReport(*bytes, &why)))
            return refuse(bytes ? QStringLiteral("%1: %2").arg(shown(path), why) : why);
    }

    ReportRequest request;
    request.folder = a->dir;
    request.file = a->file;
    request.program = version_check::softwareCode() + u' ' + version_check::ownVersion();
    request.madeAt = QDateTime::currentDateTime();
    // Null stands for an option that was not given; one that was given but could not be read has
    // already ended in refuse.
    request.log = log ? &*log : nullptr;
    request.fleet = fleet ? &*fleet : nullptr;
    switch (writeCommissioningReport(request, *texts, &why)) {
    case ReportResult::Written:
        out << shown(a->file) << '\n';
        out.flush();
        return exitOk;
    // Prints the same two lines as NotWritten below, but returns 2 instead of 1.
    case ReportResult::Refused:
        return refuse(why);
    case ReportResult::NotWritten:
        break;
    }
    err << "SW48260: " << why << "\nSW48260: no report written\n";
    err.flush();
    return exitFailed;
}
