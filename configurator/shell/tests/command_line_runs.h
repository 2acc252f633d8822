#pragma once

#include "shell/command_line.h"
#include "shell/tests/console_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

// The command line run in the test's own process, or as the built program.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// --build-images is answered by a stand-in that records the folder and returns 7.
inline Outcome runInProcess(const QStringList &args, QStringList *buildCalls = nullptr) {
    Outcome o;
    QTextStream out(&o.out);
    QTextStream err(&o.err);
    o.code = runCommandLine(args, out, err, [&](const QString &dir, QTextStream &, QTextStream &, const StringTables &) {
        if (buildCalls)
            *buildCalls << dir;
        return 7;
    });
    out.flush();
    err.flush();
    return o;
}

// Runs the built program; QProcess ends it in every outcome when it goes out of scope.
inline Outcome runProgram(const QStringList &args,
                          const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
    Outcome o;
    const QString bin = qEnvironmentVariable("SW48260_BIN_DIR");
    if (bin.isEmpty())
        return o;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(bin).filePath(QStringLiteral("SW48260")), args);
    if (!p.waitForFinished(20000))
        return o;
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    o.out = consoleText(p.readAllStandardOutput());
    o.err = consoleText(p.readAllStandardError());
    return o;
}

inline QString writeTemp(QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return f.fileName();
}
