/*
 * Turns the bytes of an updater's log into the facts of its last automatic update, and judges
 * whether those facts fit a given configuration. readUpdateLog first cuts the text into stamped
 * lines, then looks backwards for the last start line, and from there reads forward to the run's
 * end, filling one UpdateLogFacts. A pointer to the phase now running ties comparison and size
 * lines to firmware or project. The read-back results are settled last, once verdicts are known.
 * logFitsConfiguration works on the gathered facts alone.
 */
#include "report/update_log_facts.h"

#include "common/file_identity.h"

#include <QRegularExpression>

namespace {

// "2026-12-14T18:31:37.018 " before every line the updaters write.
constexpr qsizetype stampLength = 23;

// The size test comes first so that at(23) exists; a line with a stamp and nothing after it is
// refused as well. A stamp of the right shape but with an impossible date, such as month 13, fails
// in isValid.
std::optional<QDateTime> stampOf(const QString &line) {
    if (line.size() <= stampLength || line.at(stampLength) != u' ')
        return std::nullopt;
    const QDateTime t = QDateTime::fromString(line.left(stampLength), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return t.isValid() ? std::optional(t) : std::nullopt;
}

struct Line {
    QDateTime at;
    QString text;
};

const QString kUpdateStart = QStringLiteral("Automatic update on ");

} // namespace

// Writes to why on each path that returns nothing, so why must point to a string; on success it is
// left as it was.
std::optional<UpdateLogFacts> readUpdateLog(const QByteArray &bytes, QString *why) {
    QList<Line> lines;
    const QString text = QString::fromUtf8(bytes);
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        // The line break at the end of the file leaves an empty last piece, which must not count
        // as a line without a stamp.
        if (line.isEmpty())
            continue;
        const auto at = stampOf(line);
        // One unstamped line refuses the whole input, which is how an XML file given by mistake is
        // told from a log.
        if (!at) {
            *why = QStringLiteral("not a log of the updaters: a line without a time stamp: %1").arg(line.left(60));
            return std::nullopt;
        }
        lines.append({*at, line.mid(stampLength + 1)});
    }
    qsizetype start = -1;
    // Runs from the end and stops at the first hit, so of several appended runs the last one is
    // taken.
    for (qsizetype i = lines.size() - 1; i >= 0 && start < 0; --i)
        if (lines[i].text.startsWith(kUpdateStart))
            start = i;
    if (start < 0) {
        *why = lines.isEmpty() ? QStringLiteral("not a log of the updaters: it is empty")
                               : QStringLiteral("the log tells of no automatic update");
        return std::nullopt;
    }

    // Captures: 1 the device, 2 and 4 whether firmware and project are written, 3 and 5 the
    // optional " and read back", which are empty when the words are absent.
    static const QRegularExpression asked(
        QStringLiteral("^Automatic update on (.*): firmware (write|no)( and read back)?, "
                       "project (write|no)( and read back)?$"));
    // The fields are parted by two blanks and the verdicts may hold single ones, as in "Error
    // After Read", so the spacing in this pattern matters.
    static const QRegularExpression ends(QStringLiteral(
        "^Automatic update ends: INIT : (.*)  FIRMWARE : (.*)  PROJECT : (.*)  \\(exit code (\\d+)\\)$"));
    static const QRegularExpression cancelled(QStringLiteral("^Automatic update cancelled \\(exit code (\\d+)\\)$"));
    static const QRegularExpression opened(QStringLiteral("^(.*) opened; INIT waits"));
    static const QRegularExpression notOpened(QStringLiteral("^The (.*) could not be opened"));
    static const QRegularExpression phaseStarts(QStringLiteral("^(Firmware|Project) phase starts: (.*)$"));
    static const QRegularExpression phaseEnds(QStringLiteral("^(Firmware|Project) phase ends: (.*)$"));
    static const QRegularExpression written(QStringLiteral("^Link: write of the .* \\(opened, (\\d+) bytes\\) starts$"));
    static const QRegularExpression answered(QStringLiteral("^The device answered; INIT : (.*)$"));

    UpdateLogFacts f;
    f.init.name = QStringLiteral("INIT");
    f.firmware.name = QStringLiteral("FIRMWARE");
    f.project.name = QStringLiteral("PROJECT");
    // The prefix alone picked this line; the full pattern must fit too, because what was asked for
    // decides how the read-backs are judged at the end.
    const QRegularExpressionMatch a = asked.match(lines[start].text);
    if (!a.hasMatch()) {
        *why = QStringLiteral("not a log of the updaters: %1").arg(lines[start].text);
        return std::nullopt;
    }
    f.device = a.captured(1);
    const bool firmwareChecked = !a.captured(3).isEmpty();
    const bool projectChecked = !a.captured(5).isEmpty();
    // The program names itself above the start line, so at most the two lines before it are looked
    // at; going further could pick up lines of an earlier run.
    for (qsizetype i = start - 1; i >= 0 && i >= start - 2; --i)
        if (lines[i].text.startsWith(QLatin1String("Program: ")))
            f.program = lines[i].text.mid(9);
    f.started = lines[start].at;
    // Holds for a log that is cut off; a line that ends or cancels the run replaces it.
    f.ended = lines.last().at;

    // Null outside a phase, so a comparison or a size found there is credited to neither phase.
    UpdateLogFacts::Phase *phase = nullptr;
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        const QString &t = lines[i].text;
        QRegularExpressionMatch m;
        if ((m = opened.match(t)).hasMatch() || (m = notOpened.match(t)).hasMatch()) {
            // Replaces the device taken from the start line by the fuller wording: "Port COM3
            // opened; INIT waits" turns "COM3" into "Port COM3". The capital evens out names taken
            // from the middle of a sentence.
            f.device = m.captured(1);
            f.device[0] = f.device[0].toUpper();
        } else if ((m = answered.match(t)).hasMatch()) {
            // Stands if the log is cut off later; otherwise the end line gives the verdict again.
            f.init.verdict = m.captured(1);
        } else if ((m = phaseStarts.match(t)).hasMatch()) {
            phase = m.captured(1) == QLatin1String("Firmware") ? &f.firmware : &f.project;
            if (phase == &f.project)
                f.projectImage = m.captured(2);
        } else if ((m = phaseEnds.match(t)).hasMatch()) {
            (m.captured(1) == QLatin1String("Firmware") ? f.firmware : f.project).verdict = m.captured(2);
            phase = nullptr;
        } else if ((m = written.match(t)).hasMatch()) {
            // A size told during the firmware phase is passed over, because logFitsConfiguration
            // compares the project image alone.
            if (phase == &f.project)
                f.projectImageSize = m.captured(1).toLongLong();
        } else if (t.startsWith(QLatin1String("Comparison: "))) {
            if (phase) {
                phase->comparison = t.mid(12);
                // Any other wording of the comparison counts as Failed, so an unknown text is not
                // taken for a match.
                phase->readBack = t.contains(QLatin1String(" equals the read-back"))
                                      ? UpdateLogFacts::ReadBack::Matched
                                      : UpdateLogFacts::ReadBack::Failed;
            }
        } else if (t.startsWith(QLatin1String("Problem: "))) {
            f.problems << t.mid(9);
        } else if ((m = ends.match(t)).hasMatch()) {
            f.init.verdict = m.captured(1);
            f.firmware.verdict = m.captured(2);
            f.project.verdict = m.captured(3);
            f.exitCode = m.captured(4).toInt();
            f.ended = lines[i].at;
            // Lines after the run's end belong to something else and must not alter the facts.
            break;
        } else if ((m = cancelled.match(t)).hasMatch()) {
            // A cancelled run names no verdicts, so those the phases have set so far remain.
            f.exitCode = m.captured(1).toInt();
            f.ended = lines[i].at;
            break;
        }
    }
    // A read-back asked for counts as matched only where the log says so, and a phase that ended
    // in error after reading never did.
    for (auto [p, checked] : {std::pair{&f.firmware, firmwareChecked}, std::pair{&f.project, projectChecked}}) {
        // With no read-back asked for, the phase keeps what the lines said, normally NotAsked.
        if (!checked)
            continue;
        // Both conditions are needed: a phase with an equal comparison but the verdict "Error
        // After Read" becomes Failed, and so does one with "OK" and no comparison.
        if (p->readBack != UpdateLogFacts::ReadBack::Matched || p->verdict != QLatin1String("OK"))
            p->readBack = UpdateLogFacts::ReadBack::Failed;
    }
    return f;
}

// Refuses on a contradiction alone: where the path is too short or a size is unknown, that check
// is skipped and the log counts as fitting.
bool logFitsConfiguration(const UpdateLogFacts &log, const QString &name, const QString &imageName,
                          qint64 imageSize, QString *why) {
    if (log.projectImage.isEmpty())
        return true; // a firmware update names no configuration
    // "Line4_Press\bin\bank.bin" becomes three parts, and the configuration is the third from the
    // end. Counting from the end lets an absolute path pass through the same test.
    const QStringList parts = QString(log.projectImage).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    // Built by the configurator, the image lies in the bin folder of its configuration.
    if (parts.size() >= 3 && parts.at(parts.size() - 2) == QLatin1String("bin") &&
        parts.at(parts.size() - 3).compare(name, fileNameCase()) != 0) {
        *why = QStringLiteral("the log is of another configuration: its project image is %1").arg(log.projectImage);
        return false;
    }
    // A size of -1 on either side means unknown and proves nothing. The names must agree first,
    // since bank.bin and bank2.bin may rightly differ in size.
    if (imageSize >= 0 && log.projectImageSize >= 0 &&
        parts.value(parts.size() - 1).compare(imageName, fileNameCase()) == 0 && log.projectImageSize != imageSize) {
        *why = QStringLiteral("the log is of another configuration: its %1 held %2 bytes, this one's holds %3")
                   .arg(imageName)
                   .arg(log.projectImageSize)
                   .arg(imageSize);
        return false;
    }
    return true;
}
