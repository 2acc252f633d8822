#include "project/configuration_check.h"

#include "project/int_text.h"
#include "project/pargen_check.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

constexpr qint32 kCobIdMin = 0x181;
constexpr qint32 kCobIdMax = 0x57F;
constexpr qint32 kTimeMax = 100000000;
constexpr int kRowsGeneration1 = 16;
constexpr int kRowsOtherwise = 10;

QString quoted(const QString &text) {
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The editors' row texts begin with "!!" after "Error row N"; the line already names the row.
QString rowMessage(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u'!' || text.at(i) == u' '))
        ++i;
    return text.mid(i);
}

bool inRange(const QString &text, qint32 min, qint32 max) {
    const qint32 v = intTextOr(text, -1);
    return v >= min && v <= max;
}

// A reader's complaint names the file with its whole path; keep it, or name the file.
QString fileLine(const QString &name, const QString &error) {
    return error.contains(name) ? error : name + QStringLiteral(": ") + error;
}

void checkParGen(const ConfigurationFiles &files, const ConfigurationCheckTexts &texts, QStringList &out) {
    const ParGenFile &p = files.parGen;
    if (p.state == ProjectXml::State::Failed) {
        out << fileLine(files.parGenName, p.error);
        return;
    }
    // The editor shows a missing element as its default and checks what it shows.
    QStringList shown;
    for (int i = 0; i < ParGen::Count; ++i)
        shown << p.values.valueOrDefault(ParGen::Index(i));
    const QList<int> faults = parGenFaults(shown);

    const bool loaded = p.state == ProjectXml::State::Loaded;
    if (loaded && p.rootName != QLatin1String("GeneralParameter"))
        out << QStringLiteral("%1: %2: the root element is \"%3\"; the device image cannot be built")
                   .arg(files.parGenName, QStringLiteral("GeneralParameter"), p.rootName);

    // Elements in file order, each with the editor's complaint first, then the builder's.
    static constexpr ParGen::Index kImageFields[] = {
        ParGen::CAN_ID,       ParGen::CAN_BR,  ParGen::CAN_Start, ParGen::CAN_NetStart,
        ParGen::CAN_NS_Delay, ParGen::CAN_TO,  ParGen::ETH_IP1,   ParGen::ETH_IP2,
        ParGen::ETH_IP3,      ParGen::ETH_IP4, ParGen::ETH_SM1,   ParGen::ETH_SM2,
        ParGen::ETH_SM3,      ParGen::ETH_SM4, ParGen::ETH_Port,  ParGen::ETH_Proto};
    for (int e = 0; e < ParGen::Count; ++e) {
        const QString &name = ParGen::names()[e];
        for (int check : faults) {
            if (parGenCheckElement(check) == e)
                out << QStringLiteral("%1: %2: %3").arg(files.parGenName, name, texts.parGen.at(check));
        }
        if (!loaded ||
            std::find(std::begin(kImageFields), std::end(kImageFields), e) == std::end(kImageFields))
            continue;
        const auto index = ParGen::Index(e);
        if (p.values.isMissing(index))
            out << QStringLiteral("%1: %2: the element is missing; the device image cannot be built")
                       .arg(files.parGenName, name);
        else if (!parseIntText(p.values.value(index)))
            out << QStringLiteral("%1: %2: %3 is not an integer; the device image cannot be built")
                       .arg(files.parGenName, name, quoted(p.values.value(index)));
    }
}

// One table row as the checks see it.
struct Row {
    QString cobId, dimension, timing;
    bool hasCobId = true, hasDimension = true;
    bool timingChecked = false; // the editor checks the timing cell of this row
};

struct Table {
    QString name;
    ProjectXml::State state = ProjectXml::State::Missing;
    QString error;
    QList<Row> rows;
    QString cobIdText, dimensionText, timingText;
};

// Rows first seen by Cob-ID value, for the repeats inside one table and across the two.
QHash<qint32, int> firstRowByCobId(const Table &t) {
    QHash<qint32, int> first;
    for (int i = 0; i < t.rows.size(); ++i) {
        if (const auto v = parseIntText(t.rows[i].cobId); v && t.rows[i].hasCobId && !first.contains(*v))
            first.insert(*v, i + 1);
    }
    return first;
}

void checkTable(const Table &t, int limit, const Table *receive, QStringList &out) {
    if (t.state == ProjectXml::State::Failed) {
        out << fileLine(t.name, t.error);
        return;
    }
    const QHash<qint32, int> received = receive ? firstRowByCobId(*receive) : QHash<qint32, int>();
    QHash<qint32, int> seen;
    // The editor shows the rows within its size and saves those above the first blank Cob-ID.
    bool editorSees = true;
    for (int i = 0; i < t.rows.size(); ++i) {
        const Row &r = t.rows[i];
        const int n = i + 1;
        auto say = [&](const QString &message) {
            out << QStringLiteral("%1:%2: %3").arg(t.name).arg(n).arg(message);
        };
        if (n > limit)
            editorSees = false;
        if (PdoFiles::isBlankCobId(r.cobId))
            editorSees = false;
        if (n > limit)
            say(QStringLiteral("beyond the table's %1 rows; the editor drops it at the next OK").arg(limit));
        if (editorSees) {
            if (!inRange(r.cobId, kCobIdMin, kCobIdMax))
                say(rowMessage(t.cobIdText));
            if (!inRange(r.dimension, 1, 8))
                say(rowMessage(t.dimensionText));
            if (r.timingChecked && !inRange(r.timing, 0, kTimeMax))
                say(rowMessage(t.timingText));
        }
        if (!r.hasCobId)
            say(QStringLiteral("the attribute \"COB-ID\" is missing; the device image cannot be built"));
        else if (!parseIntText(r.cobId))
            say(QStringLiteral("\"COB-ID\" %1 is not an integer; the device image cannot be built")
                    .arg(quoted(r.cobId)));
        if (!r.hasDimension)
            say(QStringLiteral("the attribute \"Dimension\" is missing; the device image cannot be built"));
        else if (!parseIntText(r.dimension))
            say(QStringLiteral("\"Dimension\" %1 is not an integer; the device image cannot be built")
                    .arg(quoted(r.dimension)));

        const auto cob = r.hasCobId ? parseIntText(r.cobId) : std::nullopt;
        if (!cob)
            continue;
        if (seen.contains(*cob))
            say(QStringLiteral("same Cob-ID as row %1").arg(seen.value(*cob)));
        else
            seen.insert(*cob, n);
        if (received.contains(*cob))
            say(QStringLiteral("Cob-ID %1 is also in %2 row %3: the converter would both send and receive it")
                    .arg(r.cobId, receive->name)
                    .arg(received.value(*cob)));
    }
}

} // namespace

ConfigurationFiles ConfigurationFiles::read(const QString &dir) {
    const QDir d(dir);
    ConfigurationFiles f;
    f.parGen = readParGen(d.filePath(f.parGenName));
    f.rpdo = readRpdoFile(d.filePath(f.rpdoName));
    f.tpdo = readTpdoFile(d.filePath(f.tpdoName));
    return f;
}

int pdoRowLimit(const ParGenFile &parGen) {
    const bool one = parGen.state == ProjectXml::State::Loaded &&
                     !parGen.values.isMissing(ParGen::Device_Type) &&
                     intTextOr(parGen.values.value(ParGen::Device_Type), 0) == 1;
    return one ? kRowsGeneration1 : kRowsOtherwise;
}

QStringList checkConfiguration(const ConfigurationFiles &files, const ConfigurationCheckTexts &texts) {
    QStringList out;
    checkParGen(files, texts, out);
    const int limit = pdoRowLimit(files.parGen);
    const bool timingShown = limit == kRowsGeneration1;

    Table receive{files.rpdoName,     files.rpdo.state,       files.rpdo.error,    {},
                  texts.receiveCobId, texts.receiveDimension, texts.receiveTimeOut};
    for (const RpdoRow &r : files.rpdo.rows)
        receive.rows << Row{r.cobId, r.dimension, r.timeOut, r.hasCobId, r.hasDimension, timingShown};
    Table transmit{files.tpdoName,      files.tpdo.state,        files.tpdo.error,   {},
                   texts.transmitCobId, texts.transmitDimension, texts.transmitTimer};
    for (const TpdoRow &r : files.tpdo.rows)
        transmit.rows << Row{r.cobId,        r.dimension,
                             r.timer,        r.hasCobId,
                             r.hasDimension, timingShown && r.onTimer.toUpper() == QLatin1String("Y")};

    checkTable(receive, limit, nullptr, out);
    checkTable(transmit, limit, &receive, out);
    return out;
}
