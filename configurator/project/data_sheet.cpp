/*
 * Reads a CANopen data sheet, in INI or XML form, into sections that are looked up by object index
 * and sub-index or by name. DataSheet::read and parseEither look at the first bytes to choose the
 * reader. The INI parser checks every line but stores only PDO objects and a few named sections,
 * so looking up anything else in such a sheet finds nothing. Values stay text with their line
 * number until dataSheetNumber turns them into numbers. Failures come back as an empty optional
 * with the reason in the caller's string.
 */
#include "project/data_sheet.h"

#include "project/device_description_xml.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <cctype>

namespace {

// Bytes asked for per read; the parser's buffer holds one such piece plus the unfinished line
// before it.
constexpr qint64 kChunk = 64 * 1024;

// Works on one name, key or value at a time, so a single Latin-1 text does not change how the
// others are read. Stateless makes a sequence cut off at the end count as an error: a lone byte
// 0xE9 then becomes "é" through Latin-1.
QString decode(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Older tools write Windows code pages; Latin-1 keeps the numbers and keys readable.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The objects the PDO readers ask for: communication and mapping of both directions.
bool isPdoObject(int index) {
    return index >= 0x1400 && index <= 0x1BFF;
}

// The named sections the readers ask for, by name in lower case: the device's own, its
// commissioning (in both spellings) and the values of a compactly stored PDO object.
bool isKeptSection(const QString &lower) {
    if (lower == QLatin1String("deviceinfo") || lower == QLatin1String("devicecomissioning") ||
        lower == QLatin1String("devicecommissioning"))
        return true;
    // "1a00value" has nine characters: four hex digits and the five of "value". The size test also
    // makes first(4) below valid.
    if (lower.size() != 9 || !lower.endsWith(QLatin1String("value")))
        return false;
    bool ok = false;
    const int index = QStringView(lower).first(4).toInt(&ok, 16);
    return ok && isPdoObject(index);
}

// "1A00", "1a00sub3", "1A00SUB0A": index and sub-index (-1 for the object itself).
bool objectName(QStringView name, int *index, int *subIndex) {
    // toInt alone would also take a sign, so "+1A0" would pass as an index; the loop accepts ASCII
    // hex digits only.
    auto hex = [](QStringView digits, int *value) {
        if (digits.isEmpty() || digits.size() > 4)
            return false;
        bool ok = false;
        *value = digits.toInt(&ok, 16);
        for (QChar c : digits)
            if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F)
                return false;
        return ok;
    };
    // On false, index may already have been overwritten, as with "1A00Value", so callers must not
    // use it then.
    if (name.size() < 4 || !hex(name.first(4), index))
        return false;
    if (name.size() == 4) {
        *subIndex = -1;
        return true;
    }
    const QStringView rest = name.sliced(4);
    // At most two digits may follow "sub": "1A00sub100" is refused here, and "1A00sub" by hex
    // because no digit is left.
    if (!rest.startsWith(u"sub", Qt::CaseInsensitive) || rest.size() > 5)
        return false;
    return hex(rest.sliced(3), subIndex) && *subIndex <= 0xFF;
}

// The low nine bits hold the sub-index plus one, so that -1, the object itself, becomes 0 and 0xFF
// becomes 0x100. Index 0x1A00 with sub-index 3 gives 0x340000 | 4 = 0x340004. The sub-index must
// lie between -1 and 0xFF, or keys could collide.
quint32 objectKey(int index, int subIndex) {
    return quint32(index) << 9 | quint32(subIndex + 1);
}

// Told apart by content, not by the file's name.
bool isXmlForm(const QByteArray &start) {
    // Detects a byte order mark, or the '<' itself in a wider encoding, so UTF-16 XML is
    // recognised too. Empty input counts as the INI form.
    const auto encoding = QStringConverter::encodingForData(start, u'<');
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    return QString(decode(start)).trimmed().startsWith(u'<');
}

} // namespace

// Failures found here name the whole path, those of the INI parser the file name and, where known,
// the line. The first bytes are peeked at, not read, so the parser still starts at the beginning.
std::optional<DataSheet> DataSheet::read(const QString &path, QString *error) {
    const QString name = QFileInfo(path).fileName();
    auto fail = [&](const QString &why) -> std::optional<DataSheet> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("no such file"));
    if (!info.isFile())
        return fail(QStringLiteral("not a file"));
    // Refuses an oversized file before it is opened. The size is tested again on the bytes
    // actually read, since the file may grow in between.
    if (info.size() > MaxFileSize)
        return fail(QStringLiteral("larger than %1 bytes; not a data sheet").arg(MaxFileSize));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // The INI form is read as it streams in, keeping only what the PDOs need; the XML form's
    // bounds are counted over the whole text before its reader sees it.
    if (!isXmlForm(file.peek(256)))
        return parse(file, name, error);
    // Asking for one byte more than allowed tells a file of exactly the maximum size from a larger
    // one.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    // A failed read can look like a short file; only error() tells the two apart.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > MaxFileSize)
        return fail(QStringLiteral("larger than %1 bytes; not a data sheet").arg(MaxFileSize));
    return parseDeviceDescriptionXml(bytes, name, error);
}

std::optional<DataSheet> DataSheet::parseEither(const QByteArray &bytes, const QString &fileName,
                                                QString *error) {
    if (isXmlForm(bytes.left(256)))
        return parseDeviceDescriptionXml(bytes, fileName, error);
    return parse(bytes, fileName, error);
}

// Null when this object or sub-object is already there, so the caller must test the result before
// filling in keys. The section stays owned by the sheet.
DataSheet::Section *DataSheet::addObject(int index, int subIndex, int line) {
    const quint32 key = objectKey(index, subIndex);
    if (m_objects.contains(key))
        return nullptr;
    Section &s = m_objects[key];
    s.line = line;
    // Marked by index alone: a sub-object is enough for describes() to answer true.
    m_described.insert(index, true);
    return &s;
}

// Names differing only in case are the same section, so the second one gets null.
DataSheet::Section *DataSheet::addSection(const QString &name, int line) {
    if (m_sections.contains(name.toLower()))
        return nullptr;
    Section &s = m_sections[name.toLower()];
    s.line = line;
    return &s;
}

// QBuffer wants a non-const array that lives as long as it does, hence the local one.
std::optional<DataSheet> DataSheet::parse(const QByteArray &bytes, const QString &fileName, QString *error) {
    QByteArray shared = bytes; // shares the bytes, copies nothing
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    return parse(buffer, fileName, error);
}

// Walks the input line by line, refilling the buffer whenever no complete line is left. A heading
// decides where the following keys go: into the sheet when current is set, otherwise only into
// keyLines to catch repeats. The first fault ends the parse, and no partial sheet is returned.
std::optional<DataSheet> DataSheet::parse(QIODevice &in, const QString &fileName, QString *error) {
    DataSheet sheet(fileName);
    auto fail = [&](int line, const QString &why) -> std::optional<DataSheet> {
        if (error)
            *error = sheet.at(line, why);
        return std::nullopt;
    };
    auto tooLarge = [&]() {
        return fail(0, QStringLiteral("larger than %1 bytes; not a data sheet").arg(MaxFileSize));
    };

    // Every heading is remembered by its line, so that a section given twice is refused wherever
    // it is; only the sections the readers ask for keep their keys.
    QHash<quint32, int> objectLines;
    // Lines count from 1, so the 0 that value() returns for an unknown name means "not seen yet"
    // in all three hashes.
    QHash<QString, int> sectionLines;
    QHash<QByteArray, int> keyLines; // of the current section when it is not kept
    Section *current = nullptr;
    bool inSection = false;
    QString currentName;

    QByteArray buffer;
    qsizetype pos = 0;
    qint64 total = 0;
    bool ended = false;
    int lineNumber = 0;
    for (;;) {
        qsizetype end = buffer.indexOf('\n', pos);
        if (end < 0 && !ended) {
            // Drops the lines already handled and moves the unfinished one to the front, where the
            // next piece completes it.
            buffer.remove(0, pos);
            pos = 0;
            const qsizetype kept = buffer.size();
            buffer.resize(kept + kChunk);
            const qint64 n = in.read(buffer.data() + kept, kChunk);
            if (n < 0)
                return fail(0, in.errorString());
            // Shrinks the buffer to what really arrived; left at full size, the unfilled rest
            // would be parsed as text.
            buffer.resize(kept + n);
            total += n;
            if (total > MaxFileSize)
                return tooLarge();
            ended = n == 0;
            continue;
        }
        // The last line may lack its newline. It is handled once; pos then lies past the end, and
        // the next round leaves the loop.
        if (end < 0) {
            if (pos >= buffer.size())
                break;
            end = buffer.size();
        }
        // A view into the buffer, valid until the next refill; whatever is kept from it must be
        // copied or decoded first.
        QByteArrayView line(buffer.constData() + pos, end - pos);
        pos = end + 1;
        // With the mark still in front, a first line such as "[FileInfo]" would not be seen as a
        // heading.
        if (++lineNumber == 1 && line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);
        // Also removes the carriage return of Windows line ends, which the test below would
        // otherwise refuse.
        line = line.trimmed();
        for (char c : line) {
            // Without the cast, bytes from 0x80 up could be negative and be refused as control
            // characters. Comments are tested as well, since they are skipped only afterwards.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return fail(lineNumber,
                            QStringLiteral("binary content (control character 0x%1); not a data sheet")
                                .arg(int(c), 2, 16, QLatin1Char('0')));
        }
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return fail(lineNumber, QStringLiteral("a section heading without its closing ']'"));
            currentName = decode(line.sliced(1, line.size() - 2).trimmed());
            inSection = true;
            // Cleared before the name is judged, so that the keys of a section that is not kept
            // cannot end up in the one before it.
            current = nullptr;
            keyLines.clear();
            int index = 0;
            int subIndex = 0;
            // Two tools reading the same file could each take a different one of the two.
            int earlier = 0;
            // Compared by number, not by spelling: [1A00sub1] and [1A00SUB01] have the same key
            // and count as a repeat.
            if (objectName(currentName, &index, &subIndex)) {
                const quint32 key = objectKey(index, subIndex);
                earlier = objectLines.value(key);
                if (!earlier) {
                    objectLines.insert(key, lineNumber);
                    // Other objects are remembered by line only, so describes() answers false for
                    // them even if the file has them.
                    if (isPdoObject(index)) {
                        current = &sheet.m_objects[key];
                        sheet.m_described.insert(index, true);
                    }
                }
            } else {
                const QString lower = currentName.toLower();
                earlier = sectionLines.value(lower);
                if (!earlier) {
                    sectionLines.insert(lower, lineNumber);
                    if (isKeptSection(lower))
                        current = &sheet.m_sections[lower];
                }
            }
            if (earlier)
                return fail(lineNumber, QStringLiteral("section [%1] is given twice, at lines %2 and %3")
                                            .arg(currentName)
                                            .arg(earlier)
                                            .arg(lineNumber));
            if (current)
                current->line = lineNumber;
            continue;
        }
        // The first '=' separates, so "Name=a=b" has the value "a=b". Position 0 means an empty
        // key and is refused like a missing '='.
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            return fail(lineNumber,
                        QStringLiteral("neither a section heading, a key=value line nor a comment"));
        if (!inSection)
            return fail(lineNumber, QStringLiteral("a value before the first section"));
        const QByteArrayView keyBytes = line.first(equals).trimmed();
        int earlier = 0;
        if (current) {
            const QString key = decode(keyBytes).toLower();
            // The value keeps its line so that later messages can point to it.
            if (const auto it = current->keys.constFind(key); it != current->keys.cend())
                earlier = it->line;
            else
                current->keys.insert(key, Value{decode(line.sliced(equals + 1).trimmed()), lineNumber});
        } else {
            // Lowered as bytes, without decoding, because this key serves only to find repeats.
            const QByteArray key = keyBytes.toByteArray().toLower();
            earlier = keyLines.value(key);
            if (!earlier)
                keyLines.insert(key, lineNumber);
        }
        if (earlier)
            return fail(lineNumber, QStringLiteral("%1 is given twice in [%2], at lines %3 and %4")
                                        .arg(decode(keyBytes), currentName)
                                        .arg(earlier)
                                        .arg(lineNumber));
    }
    // Reached for empty input too: the result is then a sheet without sections, not a failure.
    return sheet;
}

const DataSheet::Section *DataSheet::section(const QString &name) const {
    const auto it = m_sections.constFind(name.toLower());
    return it == m_sections.cend() ? nullptr : &*it;
}

// Uses find rather than the index operator, which would add an empty section for an unknown name.
DataSheet::Section *DataSheet::section(const QString &name) {
    const auto it = m_sections.find(name.toLower());
    return it == m_sections.end() ? nullptr : &*it;
}

const DataSheet::Section *DataSheet::object(int index, int subIndex) const {
    const auto it = m_objects.constFind(objectKey(index, subIndex));
    return it == m_objects.cend() ? nullptr : &*it;
}

DataSheet::Section *DataSheet::object(int index, int subIndex) {
    const auto it = m_objects.find(objectKey(index, subIndex));
    return it == m_objects.end() ? nullptr : &*it;
}

bool DataSheet::describes(int index) const {
    return m_described.contains(index);
}

// Null when the section or the key is missing; a key with nothing after its '=' gives a value with
// empty text instead.
const DataSheet::Value *DataSheet::value(const QString &sectionName, const QString &key) const {
    const Section *s = section(sectionName);
    if (!s)
        return nullptr;
    const auto it = s->keys.constFind(key.toLower());
    return it == s->keys.cend() ? nullptr : &*it;
}

QString DataSheet::at(int line, const QString &what) const {
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(m_fileName).arg(line).arg(what)
                    : QStringLiteral("%1: %2").arg(m_fileName, what);
}

// Adds up the terms between plus signs: "$NODEID+0x180" with node 5 gives 0x185. Without a node ID
// that term counts as 0, so the caller must look at usesNodeId to know that 0x180 is not the final
// value. usesNodeId is written only on success, why only on failure.
std::optional<quint32> dataSheetNumber(const QString &text, std::optional<int> nodeId, bool *usesNodeId,
                                       QString *why) {
    auto fail = [&](const QString &reason) -> std::optional<quint32> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    bool withNode = false;
    quint64 sum = 0;
    // Empty text still yields one empty term, so "" and "5+" both end as "not a number".
    const QStringList terms = text.split(u'+');
    for (const QString &raw : terms) {
        const QString term = raw.trimmed();
        if (term.compare(QLatin1String("$NODEID"), Qt::CaseInsensitive) == 0) {
            if (withNode)
                return fail(QStringLiteral("\"%1\" adds the node ID twice").arg(text));
            withNode = true;
            sum += quint64(nodeId.value_or(0));
            continue;
        }
        int base = 10;
        QStringView digits = term;
        // The prefixes work as in C: "0x1F" is 31, "017" is 15, and a single "0" stays decimal.
        // "08" fails because 8 is no octal digit.
        if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
            base = 16;
            digits = digits.sliced(2);
        } else if (digits.size() > 1 && digits.startsWith(u'0')) {
            base = 8;
            digits = digits.sliced(1);
        }
        // The length limit also stops long runs of leading zeros, which the 32-bit test below
        // would let through.
        if (digits.isEmpty() || digits.size() > 22)
            return fail(QStringLiteral("\"%1\" is not a number").arg(text));
        quint64 value = 0;
        for (QChar c : digits) {
            // Anything but an ASCII hex digit becomes 99, which is beyond every base, so signs and
            // inner blanks are refused by the same test.
            const int d = c.unicode() < 0x80 && std::isxdigit(c.unicode())
                              ? (c.isDigit() ? c.unicode() - u'0' : (c.toLower().unicode() - u'a' + 10))
                              : 99;
            if (d >= base)
                return fail(QStringLiteral("\"%1\" is not a number").arg(text));
            value = value * quint64(base) + quint64(d);
            // Tested after each digit, so the 64-bit product cannot overflow before the excess is
            // noticed.
            if (value > 0xFFFFFFFFull)
                return fail(QStringLiteral("\"%1\" does not fit in 32 bits").arg(text));
        }
        sum += value;
    }
    // Each term may fit while the sum does not, as in "0xFFFFFFFF+1".
    if (sum > 0xFFFFFFFFull)
        return fail(QStringLiteral("\"%1\" does not fit in 32 bits").arg(text));
    if (usesNodeId)
        *usesNodeId = withNode;
    return quint32(sum);
}
