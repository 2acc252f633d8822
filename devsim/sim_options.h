#pragma once

#include "boot_protocol/device_frames.h"
#include "devsim/fault_plan.h"

#include <QString>
#include <QStringList>

struct SimOptions {
    int tcpPort = -1; // -1: no TCP; 0: any free port
    int devices = 1;  // devices on consecutive TCP ports, each with its own memory
    bool pty = true;  // the pseudo-terminal; only the first of several devices has one
    QString bindAddress = QStringLiteral("127.0.0.1");
    int baud = 0;    // 0: no wire emulation
    int sliceMs = 1; // line time carried by each write
    boot::LineEnd ackEnd = boot::LineEnd::CR;
    QString loadProgram, loadExternal;
    QString dumpProgram, dumpExternal;
    FaultPlan faults;
    quint32 seed = 48260;
    bool readStdin = true;
    bool verbose = false;
    // --help or --version asked: answer and end, nothing else is read.
    enum class Answer { Run, Help, Version } answer = Answer::Run;
    QString helpText;

    // Fills the options from the arguments (program name first); false with a message on error.
    bool parse(const QStringList &arguments, QString *error);
    // The options of device `index` (from 0) of `devices`: its TCP port and its own dump files.
    SimOptions forDevice(int index) const;
};
