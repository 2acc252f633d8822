#pragma once

// What the benches against the simulator share: their images and files, processor time, and
// the simulator started from this build's programs.
#include "devsim/testing/devsim_process.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <vector>

extern char **environ;

namespace bench {

// The same bytes for the same seed on every run, with no pattern a link could get right by luck.
inline QByteArray randomImage(int size, unsigned seed) {
    std::mt19937 rng(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = char(rng() & 0xFF);
    return b;
}

// Starts program with arguments as a child of its own, standard output into outFile and standard
// error into errFile (unchanged when empty), so wait4 can give its processor time and peak
// memory. The child's pid, or -1 when it did not start.
inline pid_t spawnProgram(const QString &program, const QStringList &arguments, const QString &outFile,
                          const QString &errFile = {}) {
    QList<QByteArray> store{QFile::encodeName(program)};
    for (const QString &a : arguments)
        store.append(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &s : store)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = QFile::encodeName(outFile);
    const QByteArray err = QFile::encodeName(errFile);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!err.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

inline bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

inline QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline double cpuSeconds(const rusage &r) {
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Points SW48260_BIN_DIR, where devsim and the updaters are looked up, at this build's programs
// unless the caller set it already; returns the folder.
inline QString useBuildPrograms() {
    if (qEnvironmentVariableIsEmpty("SW48260_BIN_DIR"))
        qputenv("SW48260_BIN_DIR", SW48260_DEFAULT_BIN_DIR);
    return qEnvironmentVariable("SW48260_BIN_DIR");
}

// Starts the simulator; says why on stderr when it does not start.
inline bool startDevsim(DevsimProcess &sim, const QStringList &arguments = {}) {
    if (sim.start(arguments))
        return true;
    std::fprintf(stderr, "devsim did not start: %s\n", qPrintable(sim.errorText()));
    return false;
}

} // namespace bench
