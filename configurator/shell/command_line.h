#pragma once

#include "lang/string_tables.h"
#include "project/line_text.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// Compiles a configuration folder into its bin folder, speaking in texts; returns the exit code.
using BuildImagesAction =
    std::function<int(const QString &dir, QTextStream &out, QTextStream &err, const StringTables &texts)>;

// Any argument puts SW48260 into its command-line mode; without arguments it starts its windows.
inline bool isCommandLineMode(const QStringList &args) {
    return !args.isEmpty();
}

// The options that lay out pages, and so need a GUI application (with fonts, without a display).
inline bool commandDrawsPages(const QString &option) {
    return option == QLatin1String("--report");
}

// Runs the command-line mode on the arguments after the program name and returns the exit code:
// 0 done, 1 the work failed, 2 the command line is wrong.
int runCommandLine(const QStringList &args, QTextStream &out, QTextStream &err,
                   const BuildImagesAction &buildImages);

