/*
 * Reads the program's command line and runs the option it names. runCommandLine chooses by the
 * first argument and hands the rest to one function, whose return value is the exit code.
 * splitOperands, usableFolder and stringTables share one contract: on failure they print the
 * message, store the exit code in *code and return false or nothing, and the caller returns that
 * code at once. Results go to out, complaints to err. Building images, recovering and importing
 * pass their exit code through a HeldChange.
 */
#include "shell/command_line.h"

#include "common/file_set_writer.h"
#include "image/image_recovery.h"
#include "lang/check_texts.h"
#include "lang/default_lang.h"
#include "lang/lang_file.h"
#include "lang/lang_ids.h"
#include "project/configuration_check.h"
#include "project/configuration_limits.h"
#include "project/int_text.h"
#include "project/pdo_cells.h"
#include "project/pdo_import.h"
#include "project/pdo_import_check.h"
#include "shell/bus_check_command.h"
#include "shell/check_document.h"
#include "shell/command_flags.h"
#include "shell/command_operands.h"
#include "shell/command_texts.h"
#include "shell/diff_command.h"
#include "shell/held_change.h"
#include "shell/report_command.h"
#include "shell/version_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <iterator>
#include <optional>
#include <utility>

namespace {

// Nothing ties this text to the code: a new option needs its lines here as well as its branch in
// runCommandLine.
void printHelp(QTextStream &out) {
    out << "Usage: SW48260 [OPTION]\n"
           "Without an option, SW48260 starts its windows.\n"
           "\n"
           "Options:\n"
           "  --build-images DIR      compile the configuration folder DIR and write\n"
           "                          DIR/bin/bank.bin and DIR/bin/bank2.bin\n"
           "  --check DIR [--lang FILE] [--json]\n"
           "                          report every problem of the configuration folder DIR,\n"
           "                          one line each; changes nothing but completes a change\n"
           "                          that a stopped run left half made; the editors'\n"
           "                          messages in the language of FILE; --json prints one\n"
           "                          JSON document\n"
           "  --diff A B [--json]     compare A with B, each a configuration folder or a\n"
           "                          bank.bin or bank2.bin (also as read from a device): one\n"
           "                          line a difference from A to B; exit 0 same, 1 different,\n"
           "                          2 a side cannot be read; --json prints one JSON document\n"
           "  --check-bus DIR SHEET[@NODE]...\n"
           "                          judge the PDOs of the configuration folder DIR on a\n"
           "                          bus with the nodes of the CANopen data sheets SHEET\n"
           "                          (EDS, DCF, XDD or XPD), one line each; NODE gives a\n"
           "                          node's ID (decimal or 0x hex) for $NODEID; changes\n"
           "                          nothing\n"
           "  --import-pdos DIR FILE [--node-id N] [--partial]\n"
           "                          fill the PDO tables of DIR from the CANopen data sheet\n"
           "                          FILE (EDS, DCF, XDD or XPD): the node's transmit\n"
           "                          PDOs into rpdodef.xml, its receive PDOs into\n"
           "                          Transmit_Pdo.xml;\n"
           "                          N replaces the node ID for $NODEID; with --partial\n"
           "                          the PDOs that can be imported are, and each other one\n"
           "                          is named\n"
           "  --recover DIR IMAGE [IMAGE]\n"
           "                          make the configuration folder DIR (new or empty) from a\n"
           "                          bank.bin, a bank2.bin or both, as read from a device;\n"
           "                          prints what the images do not hold and was assumed\n"
           "  --report DIR FILE [--update-log LOG] [--fleet-report REPORT] [--lang CODE]\n"
           "                          write the commissioning report of the configuration\n"
           "                          folder DIR to FILE, a .pdf or an .html file: its\n"
           "                          settings, PDO tables and map, check and images; with\n"
           "                          LOG (an updater's --log) its update, with REPORT (a\n"
           "                          fleet's .json report) its fleet; in the shipped\n"
           "                          language CODE (a name or a code such as de)\n"
           "  --print-strings [FILE]  print the string table (index, tab, text), then the\n"
           "                          program's own texts (TXT and index, tab, text), after\n"
           "                          applying the language file FILE; lines of FILE beginning\n"
           "                          with \"STR\" or \"TXT\" that change nothing are reported on\n"
           "                          standard error\n"
           "  --                      after an option: what follows are its folders and files,\n"
           "                          even those whose names begin with a dash\n"
           "  --help                  show this help\n"
           "  --version               show the version\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  the work failed, or problems found\n"
           "  2  wrong command line\n";
}

} // namespace

// Returns the exit code so that a caller can complain and leave in one statement. The message
// comes without prefix or line break, as both are added here.
int usageError(QTextStream &err, const QString &message) {
    err << "SW48260: " << message << "\nTry 'SW48260 --help'.\n";
    return exitUsage;
}

// Sorts operands into positional ones and options with a value; with "--node-id" known, {"DIR",
// "--node-id", "5", "a.eds"} gives the positionals DIR and a.eds and the value "5". Each known
// option takes a value, so a flag must be taken out before the call. *code is written on failure
// alone.
std::optional<Operands> splitOperands(const QString &option, const QStringList &params,
                                      const QStringList &known, QTextStream &err, int *code) {
    Operands o;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString &p = params.at(i);
        // "--" ends the options, so a folder or file whose name begins with a dash can be given.
        if (!optionsEnded && p == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // After "--" everything is positional, a second "--" included. A lone "-" is taken as a
        // name too, not as an option.
        if (optionsEnded || !p.startsWith(u'-') || p == QLatin1String("-")) {
            o.positional << p;
            continue;
        }
        if (!known.contains(p)) {
            *code = usageError(err, QStringLiteral("%1: unknown option '%2'").arg(option, p));
            return std::nullopt;
        }
        // Whatever follows is the value, even if it begins with a dash, so just the end of the
        // list counts as a missing value.
        if (i + 1 >= params.size()) {
            *code = usageError(err, QStringLiteral("%1 needs a value").arg(p));
            return std::nullopt;
        }
        // Without this test the second value would silently replace the first in the hash.
        if (o.options.contains(p)) {
            *code = usageError(err, QStringLiteral("%1 given twice").arg(p));
            return std::nullopt;
        }
        // Steps over the value as well, or the next turn would take it for a positional operand.
        o.options.insert(p, params.at(++i));
    }
    return o;
}

// Every option that takes a configuration folder refuses one it cannot read, as a usage error.
bool usableFolder(const QString &dir, QTextStream &err, int *code) {
    const QFileInfo info(dir);
    // The empty path is tested by itself because QDir takes it for the current folder.
    if (dir.isEmpty() || !info.exists()) {
        *code = usageError(err, QStringLiteral("%1: no such folder").arg(QDir::toNativeSeparators(dir)));
        return false;
    }
    if (!info.isDir()) {
        *code = usageError(err, QStringLiteral("%1: not a folder").arg(QDir::toNativeSeparators(dir)));
        return false;
    }
    // On Unix, listing a folder needs the read permission and reaching the files in it the execute
    // permission, so both are asked for.
    if (!info.isReadable() || !info.isExecutable() || !QDir(dir).isReadable()) {
        *code =
            usageError(err, QStringLiteral("%1: folder cannot be read").arg(QDir::toNativeSeparators(dir)));
        return false;
    }
    return true;
}

namespace {

// The texts of FILE, or of the language chosen in the windows.
std::optional<StringTables> stringTables(const QString &langFile, QTextStream &err, int *code) {
    QString error;
    std::optional<StringTables> texts = commandTexts(langFile, &error);
    if (!texts)
        *code = usageError(
            err, QStringLiteral("cannot read %1: %2").arg(QDir::toNativeSeparators(langFile), error));
    return texts;
}

// Prints one ResultDocument either as JSON or as lines, so the two forms and the exit code rest on
// the same findings.
int checkFolder(const QStringList &allParams, QTextStream &out, QTextStream &err) {
    QStringList params = allParams;
    // Must come before splitOperands, which would refuse --json as an unknown option.
    const bool json = takeFlag(params, QStringLiteral("--json"));
    int code = exitUsage;
    const auto operands =
        splitOperands(QStringLiteral("--check"), params, {QStringLiteral("--lang")}, err, &code);
    if (!operands)
        return code;
    if (operands->positional.size() != 1)
        return usageError(err, QStringLiteral("--check needs exactly one folder"));
    const QString dir = operands->positional.first();
    if (!usableFolder(dir, err, &code))
        return code;
    const auto texts = stringTables(operands->options.value(QStringLiteral("--lang")), err, &code);
    if (!texts)
        return code;
    // Catches a folder one level too high, such as the one that holds the configurations: it names
    // those inside and stops with exitFailed. A folder that neither is a configuration nor holds
    // one goes on to the check.
    if (!ConfigurationFiles::isConfigurationFolder(dir)) {
        const QStringList inside = ConfigurationFiles::configurationsIn(dir);
        if (!inside.isEmpty()) {
            err << "SW48260: "
                << messageOnLine(texts->own(T::checkHoldsConfigurations)
                                     .arg(QDir::toNativeSeparators(dir), inside.join(QStringLiteral(", "))))
                << '\n';
            err.flush();
            return exitFailed;
        }
    }

    const ResultDocument result =
        checkDocument(dir, checkConfiguration(ConfigurationFiles::read(dir),
                                              configurationCheckTexts(texts->SL_Lang, texts->ownTexts)));
    if (json)
        out << QString::fromUtf8(result.json());
    else
        for (const QString &line : result.lines())
            out << line << '\n';
    out.flush();
    // The code comes from checkDocument, so warnings without errors also end with 1.
    return result.exitCode();
}

// A table as its cells; rows from the first blank Cob-ID down would be lost on writing.
bool tableCells(const QString &name, const QList<PdoRow> &rows, PdoTable table, QList<QStringList> &cells,
                QStringList &errors) {
    // Blank rows at the end are dropped, but one with rows below it is an error: of three rows
    // with the second blank, i is 1, 2 < 3 holds, and the message names row 2. With two rows and
    // the second blank, the first is kept and the loop ends. On an error, cells already holds the
    // rows above, so the caller must look at errors before using it.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (PdoFiles::isBlankCobId(rows[i].cobId)) {
            if (i + 1 < rows.size()) {
                errors << QStringLiteral(
                              "%1:%2: a blank Cob-ID above further rows; open the editor and mend the table "
                              "first")
                              .arg(name)
                              .arg(i + 1);
                return false;
            }
            break;
        }
        cells << pdoCells(rows[i], table);
    }
    return true;
}

// Reads sheet and tables, builds the new tables in memory, has them judged, and writes them last.
// An error on the way leaves through failed, which also says that nothing was imported, so no such
// exit may come after the commit.
int importPdos(const QStringList &params, QTextStream &out, QTextStream &err) {
    int code = exitUsage;
    // The one option without a value.
    QStringList rest = params;
    // Taking the size when there is no "--" lets one comparison serve both cases. A "--partial"
    // behind the "--" is the name of a folder or file.
    const qsizetype optionsEnd =
        rest.contains(QStringLiteral("--")) ? rest.indexOf(QStringLiteral("--")) : rest.size();
    const bool partial = rest.indexOf(QStringLiteral("--partial")) >= 0 &&
                         rest.indexOf(QStringLiteral("--partial")) < optionsEnd;
    // Removes the first one, which is the one before the "--". A second one in front of it stays
    // and is refused by splitOperands as unknown.
    if (partial)
        rest.removeAt(rest.indexOf(QStringLiteral("--partial")));
    const auto operands =
        splitOperands(QStringLiteral("--import-pdos"), rest, {QStringLiteral("--node-id")}, err, &code);
    if (!operands)
        return code;
    if (operands->positional.size() != 2)
        return usageError(err, QStringLiteral("--import-pdos needs a folder and a data sheet"));
    const QString dir = operands->positional.at(0);
    const QString sheetPath = operands->positional.at(1);
    // Stays empty without --node-id; a sheet that then cannot resolve $NODEID is refused further
    // down.
    std::optional<int> nodeId;
    if (operands->options.contains(QStringLiteral("--node-id"))) {
        const QString text = operands->options.value(QStringLiteral("--node-id"));
        const auto n = parseIntText(text);
        // The test for a number comes first, since *n may not be read without one. The ends of the
        // range are allowed.
        if (!n || *n < ConfigurationLimits::NodeIdMin || *n > ConfigurationLimits::NodeIdMax)
            return usageError(err, QStringLiteral("--node-id '%1' is not a node ID from 1 to 127").arg(text));
        nodeId = *n;
    }
    if (!usableFolder(dir, err, &code))
        return code;
    // A FIFO or a folder exists but is no data sheet; opening a FIFO would wait for a writer.
    const QFileInfo sheetInfo(sheetPath);
    if (!sheetInfo.isFile()) {
        const QString why =
            sheetInfo.exists() ? QStringLiteral("not a regular file") : QStringLiteral("no such file");
        return usageError(err, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(sheetPath), why));
    }
    // Lines already made for printing are not escaped twice.
    auto failed = [&](const QStringList &reasons, bool escaped = false) {
        for (const QString &line : reasons)
            err << (escaped ? line : messageOnLine(line)) << '\n';
        err << "SW48260: nothing imported\n";
        err.flush();
        return exitFailed;
    };

    QString error;
    const auto sheet = DataSheet::read(sheetPath, &error);
    if (!sheet)
        return failed({error});
    const ConfigurationFiles files = ConfigurationFiles::read(dir);
    QStringList errors;
    // A table that is there but could not be read stops the import, as composing it anew would
    // lose its rows. A missing one is no error and is created below.
    for (const auto &[state, message] :
         {std::pair{files.rpdo.state, files.rpdo.error}, std::pair{files.tpdo.state, files.tpdo.error}})
        if (state == ProjectXml::State::Failed)
            errors << message;
    QList<QStringList> receive;
    QList<QStringList> transmit;
    // The results of both calls are left unused on purpose of reporting: each adds to errors, so
    // faults of both tables are shown in one run.
    tableCells(files.rpdoName, files.rpdo.rows, PdoTable::Receive, receive, errors);
    tableCells(files.tpdoName, files.tpdo.rows, PdoTable::Transmit, transmit, errors);
    if (!errors.isEmpty())
        return failed(errors);

    const int limit = files.profile().pdoRows;
    // The directions cross over: what the node transmits, this configuration receives. Swapping
    // the two tables here would fill each file with the other's PDOs.
    const NodePdoList sent = readNodePdos(*sheet, PdoTable::Receive, nodeId);
    const NodePdoList received = readNodePdos(*sheet, PdoTable::Transmit, nodeId);
    const QString sheetName = QDir::toNativeSeparators(sheetPath);
    // Tested before the lists are looked at, because without a node ID they cannot be relied on to
    // be complete.
    if (sent.nodeIdNeeded || received.nodeIdNeeded) {
        err << "SW48260: " << messageOnLine(sheetName)
            << " uses $NODEID and names no node ID: give one with --node-id N; nothing imported\n";
        err.flush();
        return exitFailed;
    }
    // The errors are part of the test so that a sheet whose PDOs all failed to read is not
    // reported as one without PDOs, which ends with exitOk.
    if (sent.pdos.isEmpty() && received.pdos.isEmpty() && sent.errors.isEmpty() &&
        received.errors.isEmpty()) {
        out << messageOnLine(sheetName) << " describes no PDO; nothing imported\n";
        out.flush();
        return exitOk;
    }
    // Takes the present rows along and returns the full new table, so comparing its rows with
    // receive later shows whether anything changed.
    const PdoImport intoReceive =
        importNodePdos(receive, PdoTable::Receive, sent, limit, files.rpdoName, partial);
    const PdoImport intoTransmit =
        importNodePdos(transmit, PdoTable::Transmit, received, limit, files.tpdoName, partial);
    errors = intoReceive.errors + intoTransmit.errors;
    errors.removeDuplicates(); // a sheet-wide fault (its node ID) is found for both directions
    if (!errors.isEmpty())
        return failed(errors);
    // The rows are judged as the editors and --check judge them, in their words.
    const StringTables texts = commandTexts(QString(), nullptr).value_or(StringTables::english());
    // Judged before anything is written, so rows that the check would complain of do not reach the
    // folder.
    const QList<ConfigurationProblem> problems = importProblems(
        files, &intoReceive, &intoTransmit, configurationCheckTexts(texts.SL_Lang, texts.ownTexts));
    if (!problems.isEmpty())
        return failed(ConfigurationReport{problems}.lines(), true);

    // Without its bin folder a configuration made here would not build.
    const QString bin = QDir(dir).filePath(QStringLiteral("bin"));
    // mkpath also succeeds when the folder is already there, so a failure means that it could not
    // be made.
    if (!QDir().mkpath(bin))
        return failed({QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(bin))});
    // Both tables change together or not at all.
    FileSetWriter tables(dir);
    // The compose calls below report failure by a text in error, so one left from reading the
    // sheet would be taken for theirs.
    error.clear();
    // A table the folder lacks is written even empty, so that the import leaves both.
    if (intoReceive.rows != receive || files.rpdo.state == ProjectXml::State::Missing) {
        // The import works on cells as text; they are turned back into typed rows for the writer.
        QList<RpdoRow> rows;
        for (const QStringList &c : intoReceive.rows)
            rows << rpdoRowOfCells(c);
        const QByteArray bytes = composeRpdoFile(rows, &error);
        if (!error.isEmpty())
            return failed({error});
        tables.add(files.rpdoName, bytes);
    }
    // The same rule as for the receive table: an unchanged table that exists is not added to the
    // set and so is not rewritten.
    if (intoTransmit.rows != transmit || files.tpdo.state == ProjectXml::State::Missing) {
        QList<TpdoRow> rows;
        for (const QStringList &c : intoTransmit.rows)
            rows << tpdoRowOfCells(c);
        const QByteArray bytes = composeTpdoFile(rows, &error);
        if (!error.isEmpty())
            return failed({error});
        tables.add(files.tpdoName, bytes);
    }
    // Up to here the tables were just collected; this is the step that puts them into the folder.
    if (!tables.commit())
        return failed({tables.error()});
    // Printed after the commit, so that out does not tell of an import that failed.
    QStringList summary = intoReceive.summary + intoTransmit.summary;
    summary.removeDuplicates(); // a sheet-wide warning is found for both directions
    for (const QString &line : summary)
        out << messageOnLine(line) << '\n';
    out.flush();
    return exitOk;
}

// Leaves out usableFolder because DIR may be a new folder. The images are read and looked at one
// by one first, so a bad second image ends the run before recoverIntoFolder is called.
int recover(const QStringList &params, QTextStream &out, QTextStream &err) {
    int code = exitUsage;
    const auto operands = splitOperands(QStringLiteral("--recover"), params, {}, err, &code);
    if (!operands)
        return code;
    // The folder counts as one operand, hence two or three in all.
    if (operands->positional.size() < 2 || operands->positional.size() > 3)
        return usageError(err, QStringLiteral("--recover needs a folder and one or two images"));
    const QString dir = operands->positional.first();
    const auto texts = stringTables(QString(), err, &code);
    if (!texts)
        return code;
    // Prints the reasons first and then the sentence that the folder was not made. It needs texts,
    // so failures before that point go through usageError or stringTables.
    auto notMade = [&](const QStringList &problems) {
        for (const QString &line : problems)
            err << "SW48260: " << messageOnLine(line) << '\n';
        err << "SW48260: " << messageOnLine(texts->own(T::recoverNotMade).arg(QDir::toNativeSeparators(dir)))
            << '\n';
        err.flush();
        return exitFailed;
    };
    QList<QByteArray> images;
    for (const QString &path : operands->positional.mid(1)) {
        QString why;
        // A file that cannot be read is a usage error with exit code 2; one that is read but
        // cannot be a device's image ends with 1 through notMade.
        const auto image = readImageFile(path, &why);
        if (!image)
            return usageError(err, why);
        if (!mayBeDeviceImage(*image))
            return notMade({texts->own(T::recoverNoDeviceImage).arg(QDir::toNativeSeparators(path))});
        images << *image;
    }
    QStringList problems;
    const auto configuration =
        recoverIntoFolder(dir, images, configurationCheckTexts(texts->SL_Lang, texts->ownTexts), &problems);
    if (!configuration)
        return notMade(problems);
    // What was assumed goes to out, not err: the recovery has succeeded, and these lines are part
    // of its result.
    for (const QString &line : configuration->assumed + configuration->warnings)
        out << messageOnLine(line) << '\n';
    out << messageOnLine(texts->own(images.size() == 1 ? T::recoverMadeFromOne : T::recoverMadeFromTwo)
                             .arg(QDir::toNativeSeparators(dir)))
        << '\n';
    out.flush();
    return exitOk;
}

// The operands of an option that takes no options of its own, less a "--" before them.
QStringList operandsOf(const QStringList &params) {
    // value(0) gives an empty string for an empty list, where at(0) would be out of range. Just a
    // leading "--" is dropped: {"--", "-x"} gives "-x". Other operands with a dash pass through as
    // names.
    return params.value(0) == QLatin1String("--") ? params.mid(1) : params;
}

// Prints the default texts, changed by FILE where one is given. The complaints about FILE go to
// err, which keeps the table on out free of them.
int printStrings(const QStringList &allParams, QTextStream &out, QTextStream &err) {
    const QStringList params = operandsOf(allParams);
    if (params.size() > 1)
        return usageError(
            err, QStringLiteral("--print-strings takes at most one file, got '%1'").arg(params.at(1)));

    QStringList table;
    int count = 0;
    // Must run before Load_Lang_File, which is handed this table and its count to apply the file
    // to.
    Fill_Default_Lang(table, count);
    QStringList ownTexts = defaultOwnTexts();
    if (!params.isEmpty()) {
        const QString path = params.first();
        QList<LangLineIssue> ignored;
        QString error;
        // Stops before a line is printed, so a failed read does not leave a table of plain
        // defaults on out. The exit code is 1 here, where --check gives 2 for an unreadable
        // language file.
        if (!Load_Lang_File(table, count, ownTexts, path, &ignored, &error)) {
            err << "SW48260: cannot read " << QDir::toNativeSeparators(path) << ": " << error << "\n";
            return exitFailed;
        }
        for (const LangLineIssue &issue : ignored)
            err << QDir::toNativeSeparators(path) << ":" << issue.Line << ": ignored, " << issue.Reason
                << ": " << escapeForLine(issue.Text) << "\n";
    }
    for (int i = 0; i < table.size(); ++i)
        out << i << '\t' << escapeForLine(table.at(i)) << '\n';
    // Marked, so that a reader tells them from the entries with the same number.
    for (int i = 0; i < ownTexts.size(); ++i)
        out << "TXT" << i << '\t' << escapeForLine(ownTexts.at(i)) << '\n';
    return exitOk;
}

} // namespace

// Expects args without the program's name. The option has to stand first: "DIR --check" is refused
// as an unexpected argument. The image builder is passed in by the caller, so this function works
// the same whichever builder the build provides.
int runCommandLine(const QStringList &args, QTextStream &out, QTextStream &err,
                   const BuildImagesAction &buildImages) {
    if (args.isEmpty())
        return usageError(err, QStringLiteral("no option given"));
    const QString option = args.first();
    const QStringList params = args.mid(1);

    if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
        if (!params.isEmpty())
            return usageError(err, QStringLiteral("--help takes no argument"));
        printHelp(out);
        return exitOk;
    }
    if (option == QLatin1String("--version")) {
        if (!params.isEmpty())
            return usageError(err, QStringLiteral("--version takes no argument"));
        out << version_check::softwareCode() << ' ' << version_check::ownVersion() << '\n';
        return exitOk;
    }
    if (option == QLatin1String("--print-strings"))
        return printStrings(params, out, err);
    if (option == QLatin1String("--build-images")) {
        // Does not go through splitOperands, so an operand with a dash is looked up as a folder
        // and refused as missing if there is none.
        const QStringList folder = operandsOf(params);
        if (folder.size() != 1)
            return usageError(err, QStringLiteral("--build-images needs exactly one folder"));
        int code = exitUsage;
        if (!usableFolder(folder.first(), err, &code))
            return code;
        const auto texts = stringTables(QString(), err, &code);
        if (!texts)
            return code;
        // Must exist before the work starts. The work runs while the argument of end is evaluated,
        // so end sees its exit code, and what end returns is the program's.
        HeldChange held;
        return held.end(buildImages(folder.first(), out, err, *texts), err);
    }
    if (option == QLatin1String("--check"))
        return checkFolder(params, out, err);
    if (option == QLatin1String("--diff"))
        return diffCommand(params, out, err);
    if (option == QLatin1String("--report"))
        return reportCommand(params, out, err);
    if (option == QLatin1String("--recover")) {
        // The same order as for --build-images: holder first, then the work, then end with its
        // result.
        HeldChange held;
        return held.end(recover(params, out, err), err);
    }
    if (option == QLatin1String("--check-bus"))
        return checkBusCommand(params, out, err);
    if (option == QLatin1String("--import-pdos")) {
        // Covers the whole import, its early returns included, since each of them hands its code
        // to end.
        HeldChange held;
        return held.end(importPdos(params, out, err), err);
    }
    // The dash decides the wording alone; both ways end as a usage error.
    if (option.startsWith(u'-'))
        return usageError(err, QStringLiteral("unknown option '%1'").arg(option));
    return usageError(err, QStringLiteral("unexpected argument '%1'").arg(option));
}
