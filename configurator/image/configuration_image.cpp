/*
 * Lays out bank.bin in memory: a header of three offsets, the receive rows, the transmit rows and
 * the general block. Create_Bank appends the parts in that order to a local buffer and fills in
 * each offset as its part begins. putRows serves both tables and also yields the row counts that
 * the general block stores. The first problem ends the build through a Failure, which words the
 * message and returns false.
 */
#include "image/configuration_image.h"

#include "lang/check_texts.h"
#include "project/bank_layout.h"
#include "project/int_text.h"

#include <optional>

namespace {

QString quoted(const QString &text) {
    // Long hand-edited values would swamp the one-line message.
    const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// Returns false from both calls, so a failing step can be written as one return statement. A null
// error pointer is allowed and just drops the text.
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

// A value bank.bin needs: its number, or false with what is wrong.
std::optional<qint32> required(const PdoNumber &n, int row, const char *name, const QString &text,
                               const ImageBuildTexts &texts, QString *what) {
    // what is set only when the result is empty: one text for an absent attribute, another for one
    // that is present but not an integer.
    if (!n.present)
        *what = texts.attributeMissing.arg(QString::number(row), QLatin1String(name));
    else if (!n.value)
        *what = texts.attributeNotInteger.arg(QString::number(row), QLatin1String(name), quoted(text));
    return n.present ? n.value : std::nullopt;
}

// Both PDO files share the row layout; only the table differs.
template <typename File>
bool putRows(const QString &path, const File &file, PdoTable table, QByteArray &buf, int *count,
             const ImageBuildTexts &texts, Failure &fail) {
    *count = 0;
    // A file that does not exist gives an empty table with count 0, not an error. One that exists
    // but cannot be read stops the build.
    if (file.state == ProjectXml::State::Missing)
        return true;
    if (file.state == ProjectXml::State::Failed)
        return fail(file.error);
    if (file.rows.size() > BankLayout::MaxRows)
        return fail(path, texts.tooManyRows.arg(QString::number(file.rows.size()),
                                                QString::number(BankLayout::MaxRows)));
    for (qsizetype i = 0; i < file.rows.size(); ++i) {
        const PdoRow &r = file.rows[i];
        const PdoRowNumbers numbers = pdoRowNumbers(r, table);
        // The row is appended as zeros first, so bytes that no field covers stay zero.
        const qsizetype at = buf.size();
        buf.append(BankLayout::RowBytes, '\0');
        for (const ImageField &f : BankLayout::Row) {
            QString what;
            // text is only quoted in the message; the number written comes from numbers.
            const QString &text = f.source == PdoValue::CobId ? r.cobId : r.dimension;
            const auto v = required(numbers[f.source], int(i + 1), f.name, text, texts, &what);
            if (!v)
                return fail(path, what);
            ImageFields::write(buf, at, f, quint32(*v));
        }
    }
    *count = int(file.rows.size());
    return true;
}

} // namespace

bool Create_Bank(const ConfigurationFiles &project, QByteArray &Bank_Buf, QString *error) {
    return Create_Bank(project, Bank_Buf, error, builtInCheckTexts().build);
}

bool Create_Bank(const ConfigurationFiles &project, QByteArray &Bank_Buf, QString *error,
                 const ImageBuildTexts &texts) {
    Failure fail(error);
    // Each offset is the buffer's size just before its part is appended, so these writes must not
    // move. With two receive rows the transmit table starts at HeaderBytes + 2 * RowBytes; with
    // none, both tables start at HeaderBytes.
    QByteArray buf(BankLayout::HeaderBytes, '\0');
    ImageFields::write(buf, 0, BankLayout::ReceiveTableAt, quint32(buf.size()));

    int nR = 0;
    if (!putRows(project.rpdoPath, project.rpdo, PdoTable::Receive, buf, &nR, texts, fail))
        return false;
    ImageFields::write(buf, 0, BankLayout::TransmitTableAt, quint32(buf.size()));
    int nT = 0;
    if (!putRows(project.tpdoPath, project.tpdo, PdoTable::Transmit, buf, &nT, texts, fail))
        return false;
    ImageFields::write(buf, 0, BankLayout::GeneralBlockAt, quint32(buf.size()));

    const ParGenFile &p = project.parGen;
    if (p.state == ProjectXml::State::Failed)
        return fail(p.error);
    // Without ParGen.xml no block is appended, and GeneralBlockAt then equals the size of the
    // image.
    if (p.state == ProjectXml::State::Loaded) {
        if (p.rootName != QLatin1String("GeneralParameter"))
            return fail(project.parGenPath, texts.rootElement.arg(p.rootName));
        const qsizetype at = buf.size();
        buf.append(BankLayout::GeneralBlockBytes, '\0');
        for (const ImageField &f : BankLayout::GeneralBlock) {
            // Row counts come from the tables just written, not from an element of ParGen.xml.
            if (f.conversion != ImageField::Conversion::Number) {
                ImageFields::write(buf, at, f,
                                   quint32(f.conversion == ImageField::Conversion::ReceiveRows ? nR : nT));
                continue;
            }
            const auto element = ParGen::Index(f.source);
            const QString &name = ParGen::names()[element];
            if (p.values.isMissing(element))
                return fail(project.parGenPath, texts.elementMissing.arg(name));
            const QString text = p.values.value(element);
            const auto v = parseIntText(text);
            if (!v)
                return fail(project.parGenPath, texts.elementNotInteger.arg(name, quoted(text)));
            ImageFields::write(buf, at, f, ImageFields::stored(f, *v));
        }
    }
    // Bank_Buf is assigned only here, so a failure leaves the caller's buffer as it was.
    Bank_Buf = buf;
    return true;
}
