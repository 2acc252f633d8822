#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace ser48260 {

// What a program says about itself on --help and --version.
struct ProgramInfo {
    QString name;    // as typed: Ser_48260_Update
    QString version; // SW_PROJECT_VERSION
    QString help;    // the whole --help text, ending with a line break
    int usageExit = 4;
};

// The help texts, one per updater; new options add their lines here.
QString serUpdateHelpText();
QString tcpUpdateHelpText();

enum class UpdateEntry;

// The forms of the command line a help text gives on its "Usage:" and "or:" lines, without those
// words.
QStringList usageForms(const QString &help);

// The usage lines that follow a command line that cannot be read.
QString usageText(UpdateEntry entry);

// Answers --help or --version when the command line begins with one of them (after an optional
// --unattended), before any window or display is touched. Returns the exit code, or -1 when the
// command line asks for neither and the program goes on.
int answerInfoRequest(const QStringList &args, const ProgramInfo &info, QTextStream &out, QTextStream &err);

} // namespace ser48260
