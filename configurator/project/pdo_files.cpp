/*
 * Converts the receive and transmit PDO tables between XML attributes and lists of row structs.
 * Loading from a path and parsing from bytes meet in rpdoFrom and tpdoFrom, which copy state and
 * error and read rows only from a loaded document. Writing composes the whole document in memory
 * first and saves it only if that gave bytes. Reading keeps rows with a blank Cob-ID, while
 * composing ends the table at the first of them, so reading and writing back can shorten a table.
 */
#include "project/pdo_files.h"

#include <QDir>

namespace {

// Keeps an absent attribute apart from an empty one: both give empty text, but present is false
// only for the absent one.
void readAttr(const QDomElement &e, const QString &name, QString *text, bool *present) {
    *present = e.hasAttribute(name);
    *text = *present ? e.attribute(name) : QString();
}

// Walks the direct child elements without looking at their tag names, so an element not called
// "row" becomes a row too. The fill function sets the texts and has* flags of one row.
template <typename Row, typename Fill> QList<Row> readRows(const QDomElement &root, Fill fill) {
    QList<Row> rows;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        Row r;
        fill(e, r);
        rows.append(r);
    }
    return rows;
}

// Expects the result of a compose function, where empty bytes mean failure and why holds the
// reason. Nothing is saved in that case, so a failed compose leaves an existing file as it was.
bool writeBytes(const QString &path, const QByteArray &bytes, const QString &why, QString *error) {
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return ProjectXml::save(path, bytes, error);
}

// Attribute names shared by reading and composing; changing one makes the attribute of existing
// files read as missing.
const QString kCobId = QStringLiteral("COB-ID");
const QString kDimension = QStringLiteral("Dimension");
const QString kTimeOut = QStringLiteral("TimeOut");
const QString kOnTimer = QStringLiteral("OnTimer");
const QString kTimer = QStringLiteral("Timer");
const QString kMnemonic = QStringLiteral("Mnemonic");
const QString kRow = QStringLiteral("row");

} // namespace

const QString &PdoFiles::rpdoRootName() {
    static const QString n = QStringLiteral("rpdodef");
    return n;
}

const QString &PdoFiles::tpdoRootName() {
    static const QString n = QStringLiteral("Trasmit_PDO");
    return n;
}

// An empty text is blank, since the loop finds nothing against it. A tab (0x09) or 0x85 is passed
// over, while the "0" of "0x181" (0x30) ends the search with false.
bool PdoFiles::isBlankCobId(QStringView text) {
    // Blanks, the C0 controls, DEL and the C1 controls: all invisible, none a Cob-ID.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0x20 && (u < 0x7F || u > 0x9F))
            return false;
    }
    return true;
}

// The whole text must match: "y" switches the timer on, but "Y " with a trailing blank does not.
bool PdoFiles::isOnTimer(QStringView text) {
    return text.compare(u"Y", Qt::CaseInsensitive) == 0;
}

static RpdoFile rpdoFrom(const ProjectXml::Loaded &loaded) {
    RpdoFile f;
    f.state = loaded.state;
    f.error = loaded.error;
    if (loaded.state == ProjectXml::State::Loaded) {
        f.rows = readRows<RpdoRow>(loaded.root, [](const QDomElement &e, RpdoRow &r) {
            readAttr(e, kCobId, &r.cobId, &r.hasCobId);
            readAttr(e, kDimension, &r.dimension, &r.hasDimension);
            readAttr(e, kTimeOut, &r.timeOut, &r.hasTimeOut);
            readAttr(e, kMnemonic, &r.mnemonic, &r.hasMnemonic);
        });
    }
    return f;
}

static TpdoFile tpdoFrom(const ProjectXml::Loaded &loaded) {
    TpdoFile f;
    f.state = loaded.state;
    f.error = loaded.error;
    if (loaded.state == ProjectXml::State::Loaded) {
        f.rows = readRows<TpdoRow>(loaded.root, [](const QDomElement &e, TpdoRow &r) {
            readAttr(e, kCobId, &r.cobId, &r.hasCobId);
            readAttr(e, kDimension, &r.dimension, &r.hasDimension);
            readAttr(e, kOnTimer, &r.onTimer, &r.hasOnTimer);
            readAttr(e, kTimer, &r.timer, &r.hasTimer);
            readAttr(e, kMnemonic, &r.mnemonic, &r.hasMnemonic);
        });
    }
    return f;
}

RpdoFile readRpdoFile(const QString &path) {
    return rpdoFrom(ProjectXml::load(path));
}

RpdoFile parseRpdoFile(const QByteArray &bytes) {
    return rpdoFrom(ProjectXml::parse(bytes));
}

TpdoFile readTpdoFile(const QString &path) {
    return tpdoFrom(ProjectXml::load(path));
}

TpdoFile parseTpdoFile(const QByteArray &bytes) {
    return tpdoFrom(ProjectXml::parse(bytes));
}

QByteArray composeRpdoFile(const QList<RpdoRow> &rows, QString *error) {
    QList<ProjectXml::Child> children;
    for (const RpdoRow &r : rows) {
        // The break drops every later row as well, even one with a Cob-ID, because a blank Cob-ID
        // ends the table.
        if (PdoFiles::isBlankCobId(r.cobId))
            break;
        children.append(
            {kRow,
             {},
             {{kCobId, r.cobId}, {kDimension, r.dimension}, {kTimeOut, r.timeOut}, {kMnemonic, r.mnemonic}}});
    }
    QByteArray bytes;
    if (!ProjectXml::compose(PdoFiles::rpdoRootName(), children, &bytes, error))
        return {};
    return bytes;
}

// The has* flags are not consulted: all five attributes are handed over, so one that was missing
// when read is passed on as an empty text.
QByteArray composeTpdoFile(const QList<TpdoRow> &rows, QString *error) {
    QList<ProjectXml::Child> children;
    for (const TpdoRow &r : rows) {
        if (PdoFiles::isBlankCobId(r.cobId))
            break;
        children.append({kRow,
                         {},
                         {{kCobId, r.cobId},
                          {kDimension, r.dimension},
                          {kOnTimer, r.onTimer},
                          {kTimer, r.timer},
                          {kMnemonic, r.mnemonic}}});
    }
    QByteArray bytes;
    if (!ProjectXml::compose(PdoFiles::tpdoRootName(), children, &bytes, error))
        return {};
    return bytes;
}

bool writeRpdoFile(const QString &path, const QList<RpdoRow> &rows, QString *error) {
    QString why;
    // The local reason lets writeBytes put the file's path in front of it before the caller sees
    // it.
    const QByteArray bytes = composeRpdoFile(rows, &why);
    return writeBytes(path, bytes, why, error);
}

bool writeTpdoFile(const QString &path, const QList<TpdoRow> &rows, QString *error) {
    QString why;
    const QByteArray bytes = composeTpdoFile(rows, &why);
    return writeBytes(path, bytes, why, error);
}
