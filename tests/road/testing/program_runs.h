#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// What the road tests do with the built programs: name them, give them files, run them to the end.
namespace road {

// A built program by name, from the folder the build put them in.
inline QString program(const char *name) {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(QString::fromLatin1(name));
}

inline bool putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

struct Outcome {
    int code = -1; // -1: it crashed or did not end in time
    QString out;
    QString err;
};

// Runs the program to its end, at most 30 seconds; one that does not end is killed.
inline Outcome run(const QString &path, const QStringList &args) {
    QProcess p;
    p.start(path, args);
    Outcome o;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return o;
    }
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    o.err = QString::fromLocal8Bit(p.readAllStandardError());
    return o;
}

} // namespace road
