#pragma once

// What the benches against the simulator share: their images and files, processor time, and
// the simulator started from this build's programs.
#include "devsim/testing/devsim_process.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace bench {

// The same bytes for the same seed on every run, with no pattern a link could get right by luck.
inline QByteArray randomImage(int size, unsigned seed) {
    std::mt19937 rng(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = char(rng() & 0xFF);
    return b;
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
