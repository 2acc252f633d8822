#include "shell/command_line.h"

#include "lang/default_lang.h"
#include "lang/lang_file.h"

#include <QDir>

namespace {

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

void printHelp(QTextStream &out) {
    out << "Usage: SW48260 [OPTION]\n"
           "Without an option, SW48260 starts its windows.\n"
           "\n"
           "  --build-images DIR      compile the configuration folder DIR and write\n"
           "                          DIR/bin/bank.bin and DIR/bin/bank2.bin\n"
           "  --print-strings [FILE]  print the string table (index, tab, text), after applying\n"
           "                          the language file FILE; lines of FILE beginning with \"STR\"\n"
           "                          that change nothing are reported on standard error\n"
           "  --help                  show this help\n"
           "\n"
           "Exit status: 0 done, 1 failed, 2 wrong command line.\n";
}

int usageError(QTextStream &err, const QString &message) {
    err << "SW48260: " << message << "\nTry 'SW48260 --help'.\n";
    return exitUsage;
}

int printStrings(const QStringList &params, QTextStream &out, QTextStream &err) {
    if (params.size() > 1)
        return usageError(
            err, QStringLiteral("--print-strings takes at most one file, got '%1'").arg(params.at(1)));

    QStringList table;
    int count = 0;
    Fill_Default_Lang(table, count);
    if (!params.isEmpty()) {
        const QString path = params.first();
        QList<LangLineIssue> ignored;
        QString error;
        if (!Load_Lang_File(table, count, path, &ignored, &error)) {
            err << "SW48260: cannot read " << QDir::toNativeSeparators(path) << ": " << error << "\n";
            return exitFailed;
        }
        for (const LangLineIssue &issue : ignored)
            err << QDir::toNativeSeparators(path) << ":" << issue.Line << ": ignored, " << issue.Reason
                << ": " << escapeForLine(issue.Text) << "\n";
    }
    for (int i = 0; i < table.size(); ++i)
        out << i << '\t' << escapeForLine(table.at(i)) << '\n';
    return exitOk;
}

} // namespace

QString escapeForLine(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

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
    if (option == QLatin1String("--print-strings"))
        return printStrings(params, out, err);
    if (option == QLatin1String("--build-images")) {
        if (params.size() != 1)
            return usageError(err, QStringLiteral("--build-images needs exactly one folder"));
        return buildImages(params.first(), out, err);
    }
    if (option.startsWith(u'-'))
        return usageError(err, QStringLiteral("unknown option '%1'").arg(option));
    return usageError(err, QStringLiteral("unexpected argument '%1'").arg(option));
}
