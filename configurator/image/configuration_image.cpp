/*
 * Compiles the parsed project files into the bytes of bank.bin. Create_Bank reserves a 12-byte
 * header, appends the rows of both PDO tables through putRows and then the general block, and
 * fills in each header offset as soon as the part before it is written. The first problem ends the
 * run: a Failure object stores the message and its false result is passed straight up.
 */
#include "image/configuration_image.h"

#include "image/le_writer.h"
#include "project/int_text.h"

#include <optional>

namespace {

QString quoted(const QString &text) {
    // Long hand-edited values would swamp the one-line message.
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Stores the message, if the caller gave a place for it, and returns false, so a failing step can
// end with "return fail(...)".
class Failure {
public:
    explicit Failure(QString *error) : m_error(error) {}
    bool operator()(const QString &file, const QString &what) {
        if (m_error)
            *m_error = QStringLiteral("%1: %2").arg(file, what);
        return false;
    }
    // The reader's text already names the file.
    bool operator()(const QString &whole) {
        if (m_error)
            *m_error = whole;
        return false;
    }

private:
    QString *m_error;
};

// Rows count from 1 here, as the messages show them. On nullopt, what holds the reason; otherwise
// it is left alone.
std::optional<qint32> rowNumber(int row, const char *name, bool present, const QString &text, QString *what) {
    if (!present) {
        *what = QStringLiteral("row %1: attribute \"%2\" is missing").arg(row).arg(QLatin1String(name));
        return std::nullopt;
    }
    const auto v = parseIntText(text);
    if (!v)
        *what = QStringLiteral("row %1: attribute \"%2\" is not an integer: %3")
                    .arg(row)
                    .arg(QLatin1String(name), quoted(text));
    return v;
}

// Both PDO files share the row layout; only the row type differs.
template <typename File>
bool putRows(const QString &path, const File &file, LeWriter &w, int *count, Failure &fail) {
    *count = 0;
    // A missing file counts as an empty table: no bytes are written and the count stays 0. The
    // Failed state, in contrast, stops the build.
    if (file.state == ProjectXml::State::Missing)
        return true;
    if (file.state == ProjectXml::State::Failed)
        return fail(file.error);
    if (file.rows.size() > ConfigurationImage::MaxRows)
        return fail(path, QStringLiteral("%1 rows; the configuration image holds at most %2")
                              .arg(file.rows.size())
                              .arg(ConfigurationImage::MaxRows));
    for (qsizetype i = 0; i < file.rows.size(); ++i) {
        const auto &r = file.rows[i];
        QString what;
        const auto cob = rowNumber(int(i + 1), "COB-ID", r.hasCobId, r.cobId, &what);
        if (!cob)
            return fail(path, what);
        const auto dim = rowNumber(int(i + 1), "Dimension", r.hasDimension, r.dimension, &what);
        if (!dim)
            return fail(path, what);
        w.u16(quint32(*cob));
        w.u8(quint32(*dim));
    }
    *count = int(file.rows.size());
    return true;
}

} // namespace

bool Create_Bank(const ConfigurationFiles &project, QByteArray &Bank_Buf, QString *error) {
    Failure fail(error);
    QByteArray buf;
    LeWriter w(&buf);
    w.zeros(12);
    LeWriter::putU32At(&buf, 0, 12);

    int nR = 0;
    if (!putRows(project.rpdoPath, project.rpdo, w, &nR, fail))
        return false;
    // This offset is known only once the receive rows are written: 2 receive rows give 12 + 2 * 3
    // = 18, and 3 transmit rows then put the next offset at 18 + 9 = 27.
    LeWriter::putU32At(&buf, 4, quint32(w.pos()));
    int nT = 0;
    if (!putRows(project.tpdoPath, project.tpdo, w, &nT, fail))
        return false;
    LeWriter::putU32At(&buf, 8, quint32(w.pos()));

    const ParGenFile &p = project.parGen;
    if (p.state == ProjectXml::State::Failed)
        return fail(p.error);
    // Without a loaded ParGen.xml nothing follows the transmit rows, and the third offset equals
    // the size of the image.
    if (p.state == ProjectXml::State::Loaded) {
        if (p.rootName != QLatin1String("GeneralParameter"))
            return fail(
                project.parGenPath,
                QStringLiteral("the root element is \"%1\", not \"GeneralParameter\"").arg(p.rootName));
        for (const ParGen::BankField &f : ParGen::bankGeneralBlock) {
            const QString &name = ParGen::names()[f.element];
            if (p.values.isMissing(f.element))
                return fail(project.parGenPath, QStringLiteral("element \"%1\" is missing").arg(name));
            const QString text = p.values.value(f.element);
            const auto v = parseIntText(text);
            if (!v)
                return fail(project.parGenPath,
                            QStringLiteral("element \"%1\" is not an integer: %2").arg(name, quoted(text)));
            if (f.width == 1)
                w.u8(quint32(*v));
            else
                w.u16(quint32(*v));
        }
        // putRows has already refused more than 255 rows, so both counts fit their single byte.
        w.u8(quint32(nR));
        w.u8(quint32(nT));
    }
    // Assigned last, so Bank_Buf keeps its old content on each failure above.
    Bank_Buf = buf;
    return true;
}
