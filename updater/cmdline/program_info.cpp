/*
 * Builds the --help texts of the two updaters from shared and own pieces, derives the usage lines
 * for a refused command line from those same texts, and answers --help and --version. The "Usage:"
 * and "or:" lines of a help text serve as data too: usageForms cuts them out in order and
 * usageText picks them by position, so adding, removing or moving a form changes what a refused
 * line prints. No state is kept; answerInfoRequest writes to the streams it is given and tells the
 * caller by its return value whether to go on.
 */
#include "updater/cmdline/program_info.h"

#include "updater/cmdline/leading_options.h"
#include "updater/cmdline/update_request.h"

namespace ser48260 {

namespace {

// Goes into both help texts right after the "Options:" heading. An option starts in the third
// column and its description in the seventeenth; a name too long for that gets a line of its own,
// as --read-config FILE does. The pieces are joined with nothing between them, so each has to end
// with a line break. They pass through QLatin1String, which reads one byte as one character, so
// text beyond Latin-1 would come out garbled.
const char *const commonOptionsText = "  --unattended  run on the console, without a window\n"
                                      "  --log FILE    append a time-stamped account of the run to FILE (a file, new\n"
                                      "                or old; not a folder, a device or the port)\n"
                                      "  --log-frames  with --log, also every frame sent and every reply\n"
                                      "  --json        without a window, print one JSON document on standard\n"
                                      "                output in place of the status lines (with --fleet, the\n"
                                      "                report's document)\n";

// The limits told here are kept by takeLeadingOptions: it refuses --firmware without --audit, and
// --backup beside either --read option. The exit status 3 named for --backup has to agree with
// exitStatusText.
const char *const copyOptionsText =
    "  --read-config FILE\n"
    "                copy the device's configuration memory into FILE, whole or not at\n"
    "                all, and write nothing to the device; runs without a window\n"
    "  --read-firmware FILE\n"
    "                copy the device's firmware memory into FILE in the same way; with\n"
    "                --read-config, both are copied in one run\n"
    "  --backup DIR  before anything is written, copy the configuration memory into\n"
    "                DIR/config.bin and, with FW, the firmware memory into\n"
    "                DIR/firmware.bin; DIR is made when missing. If the copy fails,\n"
    "                nothing is written and the run ends with exit status 3\n"
    "  --audit       read the device's configuration memory, write nothing, and compare\n"
    "                what it holds with the image it should hold, field by field (the\n"
    "                differences from the image to the device); runs without a window\n"
    "  --firmware FILE\n"
    "                with --audit, also read the firmware memory and compare it with the\n"
    "                firmware image FILE as FR compares its read-back: over the image's\n"
    "                bytes (FIRMWARE AUDIT : same)\n";

// These two are handled by answerInfoRequest. optionSpecs has no entry for them, so behind another
// option, as in --json --help, takeLeadingOptions reports them as unknown.
const char *const infoOptionsText = "  --help        show this help and exit\n"
                                    "  --version     show the version and exit\n";

// The line break in front makes the empty line after the option list, which itself ends with a
// single one.
const char *const unattendedText =
    "\n"
    "With --unattended no window opens: the run prints the three status lines\n"
    "(INIT, FIRMWARE, PROJECT) on standard output.\n";

// Has to stay the last shared piece: tcpUpdateHelpText appends the fleet's meaning of 6 straight
// behind it, as further lines of that entry. Status 4 is also the default of
// ProgramInfo::usageExit, so a change of that number has to be made in both places.
const char *const exitStatusText =
    "\n"
    "Exit status:\n"
    "  0  the update went well\n"
    "  1  the device was not found (its port or IP address could not be opened, or it\n"
    "     did not answer)\n"
    "  2  the firmware phase failed\n"
    "  3  the project phase failed, or the copy of --backup, --read-config or\n"
    "     --read-firmware did\n"
    "     (nothing was written to the device)\n"
    "  4  the command line cannot be used: it asks for no update, a token is not FW,\n"
    "     FR, PW, PR or NO, or the device, an image, the project folder or --log is\n"
    "     not what it must be (nothing was opened)\n"
    "  5  the run was stopped before it ended (its window closed)\n"
    "  6  --audit: the device holds another configuration than the image (with\n"
    "     --firmware: or another firmware)\n";

} // namespace

// The first form takes its options from leadingOptionsUsage. The call of arg binds to that literal
// alone, so a percent sign in the pieces joined later is not taken for a place marker. The two
// --read forms leave out --json and --backup, which takeLeadingOptions refuses beside them. The
// form without arguments has to stay fifth, behind the four that usageText takes.
QString serUpdateHelpText() {
    return QStringLiteral("Usage: Ser_48260_Update %1 PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE FOLDER\n")
               .arg(leadingOptionsUsage()) +
           QStringLiteral("   or: Ser_48260_Update [--log FILE] [--log-frames] --read-config FILE PORT\n"
                          "   or: Ser_48260_Update [--log FILE] [--log-frames] --read-firmware FILE PORT\n"
                          "   or: Ser_48260_Update [--json] [--log FILE] [--log-frames] [--firmware FILE] --audit PORT "
                          "FOLDER\n"
                          "   or: Ser_48260_Update\n"
                          "Writes the firmware and the configuration image into the converter through its\n"
                          "serial boot loader, and reads each back to compare when asked.\n"
                          "Without arguments it opens the manual panel.\n"
                          "\n"
                          "Arguments, in this order:\n"
                          "  PORT      the serial port, for example /dev/ttyUSB0\n"
                          "  FW        write the firmware image (NO: leave it)\n"
                          "  FR        read the firmware back and compare (only with FW)\n"
                          "  PW        write the configuration image FOLDER/bank.bin (NO: leave it)\n"
                          "  PR        read the configuration image back and compare (only with PW)\n"
                          "  FIRMWARE  the firmware image file\n"
                          "  FOLDER    the folder of bank.bin, ending with a separator\n"
                          "\n"
                          "Options:\n") +
           QLatin1String(commonOptionsText) + QLatin1String(copyOptionsText) +
           QLatin1String(infoOptionsText) + QLatin1String(unattendedText) + QLatin1String(exitStatusText);
}

// usageText counts on this order of forms: 0 update, 1 fleet update, 2 --read-config, 3
// --read-firmware, 4 --audit, 5 fleet audit. The port 2007, the 8 of --parallel and the 0 of
// --max-failures are plain text here; takeLeadingOptions leaves parallel at 0 and maxFailures
// unset when the options are missing, so these lines have to be kept in step by hand with the
// defaults in use. On a list of 25, the sizes 1,10%,100% come to 1, 3 and 25 devices by
// DeviceShare::of.
QString tcpUpdateHelpText() {
    return QStringLiteral("Usage: TCP_48260_Update %1 ADDRESS PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE\n")
               .arg(leadingOptionsUsage()) +
           QStringLiteral(
               "   or: TCP_48260_Update --fleet LIST [--parallel N] [--waves SIZES] [--max-failures N] "
               "[--resume REPORT] [--report FILE] [--json] [--log FOLDER] [--log-frames] [--backup DIR] "
               "FW|NO FR|NO PW|NO PR|NO FIRMWARE IMAGE\n"
               "   or: TCP_48260_Update [--log FILE] [--log-frames] --read-config FILE ADDRESS PORT\n"
               "   or: TCP_48260_Update [--log FILE] [--log-frames] --read-firmware FILE ADDRESS PORT\n"
               "   or: TCP_48260_Update [--json] [--log FILE] [--log-frames] [--firmware FILE] --audit ADDRESS "
               "PORT IMAGE\n"
               "   or: TCP_48260_Update --fleet LIST --audit [--parallel N] [--report FILE] [--json] [--log FOLDER] "
               "[--log-frames] [IMAGE]\n"
               "Writes the firmware and the parameter image into the converter over Ethernet,\n"
               "and reads each back to compare when asked; with --fleet, into every device of a list.\n"
               "\n"
               "Arguments, in this order:\n"
               "  ADDRESS   the device's IP address, four decimal parts without leading zeros\n"
               "            (names are not resolved)\n"
               "  PORT      the device's TCP port\n"
               "  FW        write the firmware image (NO: leave it)\n"
               "  FR        read the firmware back and compare (only with FW)\n"
               "  PW        write the parameter image (NO: leave it)\n"
               "  PR        read the parameter image back and compare (only with PW)\n"
               "  FIRMWARE  the firmware image file\n"
               "  IMAGE     the parameter image file (bank2.bin)\n"
               "\n"
               "Options:\n") +
           QLatin1String(commonOptionsText) + QLatin1String(copyOptionsText) +
           QStringLiteral(
               "                with --fleet, each device's copies go to DIR/ADDRESS_PORT\n"
               "  --fleet LIST  update every device of LIST, one ADDRESS or ADDRESS:PORT a line\n"
               "                (port 2007 when left out), then optionally its CONFIG: a\n"
               "                configuration folder or a bank2.bin, relative to LIST's folder\n"
               "                (IMAGE for the lines without one); without a window; with --log\n"
               "                the account of each device goes to a file of its own in FOLDER;\n"
               "                with --audit, each device is compared with its line's CONFIG, or\n"
               "                with IMAGE for the lines without one\n"
               "  --parallel N  with --fleet, at most N devices at once (8)\n"
               "  --waves SIZES with --fleet, run in waves whose sizes are running totals of the\n"
               "                list, each a number or a percentage: 1,10%,100%\n"
               "  --max-failures N\n"
               "                with --waves, start no further wave once more than N (or N%\n"
               "                of the list) devices failed (0)\n"
               "  --resume REPORT\n"
               "                with --fleet, run only the devices that did not end well in the\n"
               "                JSON report REPORT of the same list and images\n"
               "  --report FILE\n"
               "                with --fleet, write every device's outcome to FILE at the end: JSON\n"
               "                when FILE ends in .json, else CSV\n") +
           QLatin1String(infoOptionsText) + QLatin1String(unattendedText) + QLatin1String(exitStatusText) +
           QStringLiteral("     with --fleet: at least one device did not end 0 (with --audit: was not\n"
                          "     the same), or the report could not be written (an older one is left as\n"
                          "     it was); Ctrl+C or SIGTERM exits 5\n");
}

QStringList usageForms(const QString &help) {
    QStringList forms;
    // A form has to fit on one line of the text, since a continuation line starts with neither
    // prefix and would be lost. Both prefixes are seven characters long, so mid(7) drops either
    // one: "   or: Ser_48260_Update" gives "Ser_48260_Update". A text without such lines gives an
    // empty list.
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Usage: ")) || line.startsWith(QLatin1String("   or: ")))
            forms << line.mid(7);
    }
    return forms;
}

// The help's own forms, so that a refused line and --help never word a line two ways.
QString usageText(UpdateEntry entry) {
    QStringList forms;
    switch (entry) {
    case UpdateEntry::Serial:
        // Leaves out the fifth form, the bare program name that opens the manual panel.
        forms = usageForms(serUpdateHelpText()).mid(0, 4);
        break;
    case UpdateEntry::Ethernet: {
        const QStringList all = usageForms(tcpUpdateHelpText());
        // The forms for one device; the fleet's, at 1 and 5, are skipped. value() gives an empty
        // string for a position that does not exist, where at() would be out of range.
        forms = QStringList{all.value(0), all.value(2), all.value(3), all.value(4)};
        break;
    }
    case UpdateEntry::Fleet: {
        const QStringList all = usageForms(tcpUpdateHelpText());
        forms = QStringList{all.value(1), all.value(5)};
        break;
    }
    }
    // Puts back the prefixes that usageForms cut off. The text ends without a line break.
    return QStringLiteral("Usage: ") + forms.join(QStringLiteral("\n   or: "));
}

int answerInfoRequest(const QStringList &argsIn, const ProgramInfo &info, QTextStream &out,
                      QTextStream &err) {
    QStringList args = argsIn;
    // Skips one --unattended at most, and on the copy, so the caller's list still holds it when
    // the run goes on.
    if (!args.isEmpty() && args.first() == QLatin1String(unattendedOption))
        args.removeFirst();
    if (args.isEmpty())
        return -1;
    // Only the first argument left counts, because a later --help may be the value of another
    // option, such as a file name.
    const QString option = args.first();
    const bool help = option == QLatin1String("--help") || option == QLatin1String("-h");
    const bool version = option == QLatin1String("--version");
    if (!help && !version)
        return -1;
    // Anything behind the option makes the line unusable: --version x prints no version, writes to
    // err and returns usageExit.
    if (args.size() > 1) {
        err << info.name << ": " << option << " takes no argument\nTry '" << info.name << " --help'.\n";
        err.flush();
        return info.usageExit;
    }
    if (help)
        out << info.help;
    else
        out << info.name << ' ' << info.version << '\n';
    // QTextStream buffers, so the text is pushed out before the caller can end the process with
    // the returned code.
    out.flush();
    return 0;
}

} // namespace ser48260
