/*
 * Turns the command line into a SimOptions and derives from it the options of each single device.
 * parse() declares the options, answers help and version before looking at any value, then
 * converts values straight into the fields, so an option not given keeps the default from the
 * header. The checks on port and device count together come after both are converted. On false
 * some fields may already have changed, so the object is not fit to run. forDevice() expects a
 * parsed object and returns an adapted copy.
 */
#include "devsim/sim_options.h"

#include <QCommandLineParser>

namespace {

// Reads a decimal number no smaller than min. There is no upper limit but that of int, so a caller
// with one checks it itself, as parse() does for the port. On failure out is left as it was.
bool toInt(const QString &text, int min, int *out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min)
        return false;
    *out = v;
    return true;
}

} // namespace

// The first problem found ends the parsing, so error holds one message. Help and version also
// return true: the caller must look at answer before it runs anything.
bool SimOptions::parse(const QStringList &arguments, QString *error) {
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Simulates the converter's boot loader on a pseudo-terminal (its path is the first line "
        "printed) and optionally on a TCP port. Frames are numbered from 1 in the order "
        "received. Commands on standard input: dump | dump program|external FILE [START END] "
        "| stats | frames (the well-formed ones answered, by kind: read, write, erase) | opens (how often a host "
        "opened the pseudo-terminal or connected) | quit."));
    p.addHelpOption();
    const QCommandLineOption versionOpt(QStringLiteral("version"),
                                        QStringLiteral("Displays version information."));
    p.addOption(versionOpt);
    const QCommandLineOption tcp(QStringLiteral("tcp"),
                                 QStringLiteral("Also listen on TCP PORT (0: any free)."),
                                 QStringLiteral("PORT"));
    // forDevice() does the numbering. With N at 1 it adds nothing, so dump files keep their names;
    // the suffixes start with two devices.
    const QCommandLineOption devicesOpt(
        QStringLiteral("devices"),
        QStringLiteral("Serve N devices, each with its own memory and wire, on TCP PORT, PORT+1 ... (any "
                       "free ports with --tcp 0; one \"tcp PORT\" line each); the pseudo-terminal is the "
                       "first one's and dump files get \".1\", \".2\" ... appended."),
        QStringLiteral("N"));
    const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("Address to listen on (127.0.0.1)."),
                                  QStringLiteral("ADDR"));
    const QCommandLineOption wire(QStringLiteral("wire"),
                                  QStringLiteral("Emulate the wire time of 115200 baud."));
    const QCommandLineOption baudOpt(QStringLiteral("baud"), QStringLiteral("Emulate the wire time of BAUD."),
                                     QStringLiteral("BAUD"));
    const QCommandLineOption sliceOpt(
        QStringLiteral("wire-slice"),
        QStringLiteral("With the wire time, send replies in pieces of MS milliseconds of line (1)."),
        QStringLiteral("MS"));
    const QCommandLineOption ackEndOpt(QStringLiteral("ack-end"),
                                       QStringLiteral("End of short replies: cr, crlf or none (cr)."),
                                       QStringLiteral("END"));
    const QCommandLineOption loadProg(QStringLiteral("load-program"),
                                      QStringLiteral("Program memory image from address 0."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption loadExt(QStringLiteral("load-external"),
                                     QStringLiteral("External memory image from address 0."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption dumpProg(QStringLiteral("dump-program"),
                                      QStringLiteral("Write the program memory here on dump and at exit."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption dumpExt(QStringLiteral("dump-external"),
                                     QStringLiteral("Write the external memory here on dump and at exit."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption badSum(QStringLiteral("bad-checksum"),
                                    QStringLiteral("Spoil the checksum of these replies (1,5,9)."),
                                    QStringLiteral("LIST"));
    const QCommandLineOption drop(QStringLiteral("drop-byte"),
                                  QStringLiteral("Drop a byte from these replies."), QStringLiteral("LIST"));
    const QCommandLineOption garble(QStringLiteral("garble-byte"),
                                    QStringLiteral("Garble a byte of these replies."),
                                    QStringLiteral("LIST"));
    const QCommandLineOption random(QStringLiteral("random-faults"),
                                    QStringLiteral("Chance (0 to 1) of a random fault on any other reply."),
                                    QStringLiteral("RATE"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the random faults."),
                                     QStringLiteral("N"));
    const QCommandLineOption silent(QStringLiteral("silent-from"),
                                    QStringLiteral("Answer nothing from frame N on."), QStringLiteral("N"));
    const QCommandLineOption closeAt(QStringLiteral("close-at"),
                                     QStringLiteral("Close the port instead of answering frame N."),
                                     QStringLiteral("N"));
    const QCommandLineOption split(QStringLiteral("split"), QStringLiteral("Send every reply in N pieces."),
                                   QStringLiteral("N"));
    const QCommandLineOption splitPause(QStringLiteral("split-pause"),
                                        QStringLiteral("Pause between pieces, in ms."), QStringLiteral("MS"));
    const QCommandLineOption cutReply(
        QStringLiteral("cut-reply"),
        QStringLiteral("Cut every reply after character N and send the rest MS milliseconds later "
                       "(N:MS,N:MS; takes the place of --split)."),
        QStringLiteral("LIST"));
    const QCommandLineOption lateReply(
        QStringLiteral("late-reply"),
        QStringLiteral("Answer frame N MS milliseconds late (N:MS,N:MS); answers stay in order, so "
                       "those of later frames wait behind it."),
        QStringLiteral("LIST"));
    const QCommandLineOption lateAcks(QStringLiteral("late-acks"),
                                      QStringLiteral("Send every acknowledgement MS milliseconds late."),
                                      QStringLiteral("MS"));
    const QCommandLineOption lose(QStringLiteral("lose-frame"),
                                  QStringLiteral("Lose these frames on the line: not carried out, "
                                                 "not answered (1,5,9)."),
                                  QStringLiteral("LIST"));
    const QCommandLineOption noStdin(QStringLiteral("no-stdin"),
                                     QStringLiteral("Do not read commands from standard input."));
    const QCommandLineOption verboseOpt(QStringLiteral("verbose"),
                                        QStringLiteral("Log every frame on stderr."));
    p.addOptions({tcp,      devicesOpt, sliceOpt,  bind,     wire,   baudOpt, ackEndOpt, loadProg, loadExt,
                  dumpProg, dumpExt,    badSum,    drop,     garble, random,  seedOpt,   silent,   closeAt,
                  split,    splitPause, lateReply, lateAcks, lose,   noStdin, verboseOpt, cutReply});

    // Unlike process(), QCommandLineParser::parse() neither prints nor ends the program, so errors
    // and help go back to the caller.
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return false;
    }
    // Asked before any value is checked: --help --baud x shows the help and does not complain
    // about x. An unknown option has already failed above.
    if (p.isSet(QStringLiteral("help"))) {
        answer = Answer::Help;
        // Named as typed, not by the path it was started from.
        helpText = p.helpText();
        // Started as ./bin/devsim, the line "Usage: ./bin/devsim [options]" becomes "Usage: devsim
        // [options]"; a text that begins otherwise is left alone.
        const QString usage = QStringLiteral("Usage: ") + arguments.value(0);
        if (helpText.startsWith(usage))
            helpText.replace(0, usage.size(), QStringLiteral("Usage: devsim"));
        helpText += QStringLiteral("\nExit status:\n"
                                   "  0  ended by quit or a signal\n"
                                   "  1  the simulator failed\n"
                                   "  2  wrong command line\n");
        return true;
    }
    if (p.isSet(versionOpt)) {
        answer = Answer::Version;
        return true;
    }
    if (!p.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: %1").arg(p.positionalArguments().first());
        return false;
    }
    // Checks and stores one number. An option not given counts as success and leaves out
    // untouched, so tcpPort stays at -1 without --tcp.
    auto intOpt = [&](const QCommandLineOption &o, int min, int *out) {
        if (p.isSet(o) && !toInt(p.value(o), min, out)) {
            *error = QStringLiteral("bad value for --%1: %2").arg(o.names().first(), p.value(o));
            return false;
        }
        return true;
    };
    // The same for a list of frame or reply numbers, which go into a set, so their order does not
    // matter.
    auto listOpt = [&](const QCommandLineOption &o, QSet<int> *out) {
        if (p.isSet(o) && !FaultPlan::parseList(p.value(o), out)) {
            *error = QStringLiteral("bad list for --%1: %2").arg(o.names().first(), p.value(o));
            return false;
        }
        return true;
    };

    // Set before --baud is read, so that with both given the number of --baud wins.
    if (p.isSet(wire))
        baud = 115200;
    // intOpt() writes an int while seed is unsigned, so the value goes through a local that starts
    // as the default. Seeds given thus reach from 0 to 2147483647.
    int seedValue = int(seed);
    // The chain stops at the first failure, so that a later one cannot overwrite its message.
    // Frame numbers and piece counts start at 1, while port 0 and a pause or delay of 0 are
    // allowed.
    if (!intOpt(tcp, 0, &tcpPort) || !intOpt(devicesOpt, 1, &devices) || !intOpt(sliceOpt, 1, &sliceMs) ||
        !intOpt(baudOpt, 1, &baud) || !intOpt(silent, 1, &faults.silentFrom) ||
        !intOpt(closeAt, 1, &faults.closeAt) || !intOpt(split, 1, &faults.splitPieces) ||
        !intOpt(splitPause, 0, &faults.splitPauseMs) || !intOpt(seedOpt, 0, &seedValue) ||
        !listOpt(badSum, &faults.badChecksum) || !listOpt(drop, &faults.dropByte) ||
        !listOpt(garble, &faults.garbleByte) || !intOpt(lateAcks, 0, &faults.lateAcksMs) ||
        !listOpt(lose, &faults.loseFrame))
        return false;
    if (p.isSet(lateReply) && !FaultPlan::parseDelays(p.value(lateReply), &faults.lateReply)) {
        *error = QStringLiteral("bad list for --late-reply: %1").arg(p.value(lateReply));
        return false;
    }
    // The form N:MS is that of --late-reply, but N is a character position in every reply here and
    // a frame number there.
    if (p.isSet(cutReply) && !FaultPlan::parseDelays(p.value(cutReply), &faults.cutAfter)) {
        *error = QStringLiteral("bad list for --cut-reply: %1").arg(p.value(cutReply));
        return false;
    }
    // intOpt() checked only the lower bound. SimServer::start() narrows the port to 16 bits, where
    // 65536 would become 0 and so mean any free port.
    if (tcpPort > 65535) {
        *error = QStringLiteral("bad TCP port");
        return false;
    }
    // Only the first device has a pseudo-terminal, so without TCP the others could not be reached.
    if (devices > 1 && tcpPort < 0) {
        *error = QStringLiteral("--devices needs --tcp");
        return false;
    }
    // The last port is tcpPort + devices - 1: from 65500, 36 devices end at 65535 and fit, 37 do
    // not. Port 0 is left out, since each device then gets a free port of its own.
    if (devices > 1 && tcpPort > 0 && tcpPort + devices - 1 > 65535) {
        *error = QStringLiteral("bad TCP port: %1 devices do not fit from %2").arg(devices).arg(tcpPort);
        return false;
    }
    seed = quint32(seedValue);
    faults.seed(seed);
    if (p.isSet(random)) {
        bool ok = false;
        faults.randomRate = p.value(random).toDouble(&ok);
        if (!ok || faults.randomRate < 0.0 || faults.randomRate > 1.0) {
            *error = QStringLiteral("bad value for --random-faults: %1").arg(p.value(random));
            return false;
        }
    }
    if (p.isSet(ackEndOpt)) {
        // Lower case only for the comparison, so CRLF is taken too, while the message shows the
        // text as typed.
        const QString e = p.value(ackEndOpt).toLower();
        if (e == u"cr")
            ackEnd = boot::LineEnd::CR;
        else if (e == u"crlf")
            ackEnd = boot::LineEnd::CR_LF;
        else if (e == u"none")
            ackEnd = boot::LineEnd::None;
        else {
            *error = QStringLiteral("bad value for --ack-end: %1").arg(p.value(ackEndOpt));
            return false;
        }
    }
    if (p.isSet(bind))
        bindAddress = p.value(bind);
    // value() is empty for an option not given, and SimServer takes an empty path as no file.
    loadProgram = p.value(loadProg);
    loadExternal = p.value(loadExt);
    dumpProgram = p.value(dumpProg);
    dumpExternal = p.value(dumpExt);
    readStdin = !p.isSet(noStdin);
    verbose = p.isSet(verboseOpt);
    return true;
}

// Each device gets a whole copy, so faults, images to load and wire speed are alike; the port, the
// pseudo-terminal and the dump files are what sets the devices apart.
SimOptions SimOptions::forDevice(int index) const {
    SimOptions one = *this;
    if (devices == 1)
        return one;
    one.devices = 1;
    one.pty = index == 0;
    // With port 0 the copy keeps 0. From 5000, the device with index 2 gets 5002 and the suffix
    // .3, as suffixes count from 1.
    if (tcpPort > 0)
        one.tcpPort = tcpPort + index;
    const QString suffix = QStringLiteral(".%1").arg(index + 1);
    // An empty path must stay empty: the suffix alone would be taken for a file name.
    for (QString *dump : {&one.dumpProgram, &one.dumpExternal})
        if (!dump->isEmpty())
            *dump += suffix;
    return one;
}
