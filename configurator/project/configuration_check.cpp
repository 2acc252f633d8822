/*
 * Turns one reading of a configuration into an ordered list of errors and warnings, and renders
 * that list as text lines. checkConfiguration wraps the report's list in a collector and hands it
 * to the checks one after the other, so the order of the calls is the order of the report. Both
 * PDO tables are converted before either is judged, because the rules compare the rows of one
 * table with those of the other. An error found in one part does not stop the checks of the next
 * part.
 */
#include "project/configuration_check.h"

#include "project/bank_layout.h"
#include "project/configuration_limits.h"
#include "project/int_text.h"
#include "project/line_text.h"
#include "project/pargen_file.h"
#include "project/pdo_cells.h"
#include "project/pdo_check.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

using Severity = ConfigurationProblem::Severity;

// Long values are cut so that one bad element cannot flood a message: 40 characters are shown
// whole, 41 become the first 40 and three dots.
QString quoted(const QString &text) {
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// A reader's complaint names the file with its whole path; keep it without the name in front.
QString fileMessage(const QString &name, const QString &error) {
    // The 2 skips the colon and the blank: "ParGen.xml: no access" becomes "no access". An error
    // that starts in any other way is returned as it is.
    return error.startsWith(name + QStringLiteral(": ")) ? error.mid(name.size() + 2) : error;
}

// Appends to a list it does not own, so the list must outlive it. Findings keep the order in which
// they are added.
class Problems {
public:
    explicit Problems(QList<ConfigurationProblem> &out) : m_out(out) {}
    void add(Severity s, const QString &file, const QString &element, int row, const QString &message) {
        m_out << ConfigurationProblem{s, file, element, row, message};
    }

private:
    QList<ConfigurationProblem> &m_out;
};

// bank.bin cannot be built without each element of its general block as integer text.
bool isBankField(int e) {
    // Asking the bank layout itself keeps this check in step with it: an element without a general
    // field there may be missing or hold other text without an error from here.
    return BankLayout::generalField(e) != nullptr;
}

// A value outside its list: the images are built, but the two read it differently or the device
// does not know it.
std::optional<QString> outsideList(ParGen::Index e, const QString &text, const CheckFindingTexts &say) {
    // Empty when the text is no integer. Only the device type warns about that here; bit rate and
    // protocol pass silently.
    const auto v = parseIntText(text);
    switch (e) {
    case ParGen::Device_Type:
        if (!v || !DeviceProfiles::isKnown(*v))
            return say.unknownDevice.arg(quoted(text), QString::fromLatin1(DeviceProfiles::fallback().name));
        break;
    case ParGen::CAN_BR:
        // 1 and 8 are still accepted, 0 and 9 are warned about.
        if (v && (*v < 1 || *v > 8))
            return say.bitRateCode.arg(quoted(text));
        break;
    case ParGen::ETH_Proto:
        if (v && *v != 0 && *v != 1)
            return say.protocolCode.arg(quoted(text));
        break;
    case ParGen::CAN_Start:
    case ParGen::CAN_NetStart:
    case ParGen::EN_GAT:
        // Switches are compared as text, not as numbers, so "01" gets a warning even though it
        // reads as 1.
        if (text != QLatin1String("0") && text != QLatin1String("1"))
            return say.switchValue.arg(quoted(text));
        break;
    default:
        break;
    }
    return std::nullopt;
}

void checkParGen(const ConfigurationFiles &files, const ConfigurationCheckTexts &texts, Problems &out) {
    const ParGenFile &p = files.parGen;
    const QString &name = files.parGenName;
    // A file that could not be read has no elements worth judging, so one error ends the check of
    // this file.
    if (p.state == ProjectXml::State::Failed) {
        out.add(Severity::Error, name, {}, 0, fileMessage(name, p.error));
        return;
    }
    if (p.state == ProjectXml::State::Missing) {
        out.add(Severity::Warning, name, {}, 0, texts.findings.parGenMissing);
        return;
    }
    // A wrong root does not end the check; the elements are still judged, so that one run reports
    // both.
    if (p.rootName != QLatin1String("GeneralParameter"))
        out.add(Severity::Error, name, QStringLiteral("GeneralParameter"), 0,
                texts.findings.rootElement.arg(p.rootName));

    // The editor shows a missing element as its default and checks what it shows.
    QStringList shown;
    // Each text sits at the position of its element's index, with defaults filled in for missing
    // elements.
    for (int i = 0; i < ParGen::Count; ++i)
        shown << p.values.valueOrDefault(ParGen::Index(i));
    // These are numbers of checks, not of elements; parGenCheckElement leads from one to the
    // other, and the same number picks the message below.
    const QList<int> faults = parGenFaults(shown);

    // Going by element rather than by fault puts all findings of one element together, in element
    // order.
    for (int e = 0; e < ParGen::Count; ++e) {
        const auto index = ParGen::Index(e);
        const QString &element = ParGen::names()[e];
        const QString &text = p.values.value(index);
        const bool missing = p.values.isMissing(index);
        const bool integer = !missing && parseIntText(text).has_value();
        bool wrong = false;
        for (int check : faults) {
            if (parGenCheckElement(check) != e)
                continue;
            // A text that is no number at all gets the builder's line below instead.
            if (check >= ParGenImageFitFirst && !integer)
                continue;
            out.add(Severity::Error, name, element, 0, texts.parGen.at(check));
            wrong = true;
        }
        // The default used for the editor's checks does not help here: a needed element has to be
        // in the file itself.
        if (isBankField(e) && missing) {
            out.add(Severity::Error, name, element, 0, texts.findings.elementMissing);
            wrong = true;
        } else if (isBankField(e) && !integer) {
            out.add(Severity::Error, name, element, 0, texts.findings.notInteger.arg(quoted(text)));
            wrong = true;
        }
        // A warning is given only for an element without an error, so that one bad value is not
        // reported twice in different words.
        if (!wrong && !missing) {
            if (const auto warning = outsideList(index, text, texts.findings))
                out.add(Severity::Warning, name, element, 0, *warning);
        }
    }
}

// One table as the rules see it.
struct Table {
    QString name;
    ProjectXml::State state = ProjectXml::State::Missing;
    QString error;
    QList<PdoRowTexts> rows;
    // Parallel to rows: position i means the same row in all three lists.
    QList<bool> hasCobId, hasDimension;
    PdoRuleTexts texts;
};

// The braces fill the fields in the order of their declaration; the three empty ones are the lists
// that the loop then fills in step.
Table tableOf(const QString &name, ProjectXml::State state, const QString &error, const QList<PdoRow> &rows,
              PdoTable kind, bool timingShown, const PdoRuleTexts &texts) {
    Table t{name, state, error, {}, {}, {}, texts};
    for (const PdoRow &r : rows) {
        t.rows << pdoRowOfCells(kind, pdoCells(r, kind), timingShown);
        // Kept beside the texts so that checkTable can tell a missing attribute from one whose
        // text is no integer.
        t.hasCobId << r.hasCobId;
        t.hasDimension << r.hasDimension;
    }
    return t;
}

// Each Cob-ID held twice is said once: a repeat from its second row on, one both sent and
// received on the transmit table's row (sayOtherTable).
void checkTable(const Table &t, int limit, const Table &other, bool sayOtherTable,
                const CheckFindingTexts &findings, Problems &out) {
    // Only a failed reading ends the check here. In any other state the rows are judged, and a
    // table without rows yields nothing.
    if (t.state == ProjectXml::State::Failed) {
        out.add(Severity::Error, t.name, {}, 0, fileMessage(t.name, t.error));
        return;
    }
    // Judged all at once, because repeats show only across rows; verdict i belongs to row i.
    const QList<PdoRowVerdict> verdicts = judgePdoRows(t.rows, other.rows);
    for (int i = 0; i < t.rows.size(); ++i) {
        const PdoRowTexts &r = t.rows[i];
        const PdoRowVerdict &v = verdicts[i];
        // Messages count rows from 1, the lists from 0. Each row past the limit gets its own
        // error: with a limit of 4, row 4 passes while rows 5 and 6 are both named.
        const int n = i + 1;
        auto say = [&](Severity s, const QString &message) { out.add(s, t.name, {}, n, message); };
        if (n > limit)
            say(Severity::Error, findings.beyondRows.arg(limit));
        const QString cobId = QStringLiteral("COB-ID"), dimension = QStringLiteral("Dimension");
        if (!t.hasCobId[i])
            say(Severity::Error, findings.attributeMissing.arg(cobId));
        else if (!r.cobIdValue)
            say(Severity::Error, findings.attributeNotInteger.arg(cobId, quoted(r.cobId)));
        if (!t.hasDimension[i])
            say(Severity::Error, findings.attributeMissing.arg(dimension));
        else if (!r.dimensionValue)
            say(Severity::Error, findings.attributeNotInteger.arg(dimension, quoted(r.dimension)));
        // A value the builder cannot read at all is said once, above.
        for (PdoRowFault::Field f : v.faults) {
            // Such a field already has its line from the attribute tests, so the rule's own
            // message for it is dropped.
            const bool unreadable = (f == PdoRowFault::CobId && !r.cobIdValue) ||
                                    (f == PdoRowFault::Dimension && !r.dimensionValue);
            if (!unreadable)
                say(Severity::Error, t.texts.message(f));
        }
        // If rows 2, 5 and 7 share a Cob-ID, row 2 has no earlier partner and stays silent, while
        // 5 and 7 are reported. This needs the smallest row to come first in the list.
        if (!v.sameCobIdRows.isEmpty() && v.sameCobIdRows.first() < n)
            say(Severity::Warning, t.texts.sameCobIdMessage(v.sameCobIdRows));
        if (sayOtherTable && !v.otherTableRows.isEmpty())
            say(Severity::Warning,
                t.texts.sentAndReceivedMessage(r.cobId, other.name, v.otherTableRows.first()));
    }
}

} // namespace

QString ConfigurationProblem::line() const {
    // Scripts read the place and the kind, so these stay English in every language.
    const QString kind = isError() ? QStringLiteral("error") : QStringLiteral("warning");
    // Hides the member of the same name from here on. It is filled in by the last arg call, so a
    // "%1" inside it is not taken for a placeholder.
    const QString message = messageOnLine(this->message);
    if (row > 0)
        return QStringLiteral("%1:%2: %3: %4").arg(file).arg(row).arg(kind, message);
    if (!element.isEmpty())
        return QStringLiteral("%1: %2: %3: %4").arg(file, element, kind, message);
    return QStringLiteral("%1: %2: %3").arg(file, kind, message);
}

// False for an empty report and for one that holds warnings only.
bool ConfigurationReport::hasErrors() const {
    return std::any_of(problems.begin(), problems.end(),
                       [](const ConfigurationProblem &p) { return p.isError(); });
}

QStringList ConfigurationReport::lines() const {
    QStringList out;
    for (const ConfigurationProblem &p : problems)
        out << p.line();
    return out;
}

QStringList ConfigurationReport::lines(ConfigurationProblem::Severity severity) const {
    QStringList out;
    for (const ConfigurationProblem &p : problems)
        if (p.severity == severity)
            out << p.line();
    return out;
}

ConfigurationReport checkConfiguration(const ConfigurationFiles &files,
                                       const ConfigurationCheckTexts &texts) {
    ConfigurationReport report;
    Problems out(report.problems);
    checkParGen(files, texts, out);
    // Both come from the device profile in ParGen.xml, so the chosen device decides how the tables
    // are judged.
    const int limit = files.profile().pdoRows;
    const bool timingShown = files.profile().timingColumns;

    const Table receive = tableOf(files.rpdoName, files.rpdo.state, files.rpdo.error, files.rpdo.rows,
                                  PdoTable::Receive, timingShown, texts.receive);
    const Table transmit = tableOf(files.tpdoName, files.tpdo.state, files.tpdo.error, files.tpdo.rows,
                                   PdoTable::Transmit, timingShown, texts.transmit);
    checkTable(receive, limit, transmit, false, texts.findings, out);
    // Only this call reports Cob-IDs found in both tables; passing true above as well would report
    // each of them twice.
    checkTable(transmit, limit, receive, true, texts.findings, out);

    if (!files.hasBinFolder)
        out.add(Severity::Error, QStringLiteral("bin"), {}, 0, texts.findings.binFolderMissing);
    if (!files.unfinishedImages.isEmpty())
        out.add(Severity::Error, QStringLiteral("bin"), {}, 0, files.unfinishedImages);
    return report;
}
