/*
 * Turns the XML form into the sections and lower-case keys of a DataSheet in one forward pass.
 * Size and markup are checked before the reader starts, and elements again as they open. A stack
 * of element kinds gives each element its parent, while the open parameter's uniqueID and the open
 * object's index tell value and sub-object elements where they belong. Parameter values gather in
 * a hash and references in a list; the two are joined after the pass. The first failure ends the
 * read without a sheet.
 */
#include "project/device_description_xml.h"

#include "project/xml_bounds.h"

#include <QHash>
#include <QList>
#include <QXmlStreamReader>

namespace {

// Both ends are inclusive: 0x1400 and 0x1BFF are kept, 0x13FF and 0x1C00 are not.
constexpr int kFirstPdoObject = 0x1400;
constexpr int kLastPdoObject = 0x1BFF;

struct Values {
    DataSheet::Value defaultValue;
    DataSheet::Value actualValue;
};

// A uniqueIDRef held back until the pass is over. A subIndex of -1 stands for the object itself,
// and ownValues records that the element's attributes already gave a value.
struct Reference {
    int index;
    int subIndex;
    QString uniqueId;
    int line;
    bool ownValues;
};

// Takes bare digits only: "1A00" gives 0x1A00, while a sign, a blank or "0x" gives nothing. The
// callers' limits of 4 and 2 digits keep the result within 0xFFFF and 0xFF, so it cannot overflow.
std::optional<int> hexNumber(QStringView text, int maxDigits) {
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const int d = u >= u'0' && u <= u'9'   ? u - u'0'
                      : u >= u'a' && u <= u'f' ? u - u'a' + 10
                      : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                               : -1;
        if (d < 0)
            return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

// An empty text inserts nothing, so a second call for the same section cannot blank a key that the
// first one set.
void putValues(DataSheet::Section &section, const Values &values) {
    if (!values.defaultValue.text.isEmpty())
        section.keys.insert(QStringLiteral("defaultvalue"), values.defaultValue);
    if (!values.actualValue.text.isEmpty())
        section.keys.insert(QStringLiteral("parametervalue"), values.actualValue);
}

// A missing attribute reads as empty text, just like an empty one, and putValues leaves both out.
Values attributeValues(const QXmlStreamAttributes &attributes, int line) {
    return Values{{attributes.value(QLatin1String("defaultValue")).trimmed().toString(), line},
                  {attributes.value(QLatin1String("actualValue")).trimmed().toString(), line}};
}

} // namespace

std::optional<DataSheet> parseDeviceDescriptionXml(const QByteArray &bytes, const QString &fileName,
                                                   QString *error) {
    DataSheet sheet(fileName);
    // The message is dropped when `error` is null, but the result is empty either way.
    auto fail = [&](int line, const QString &why) -> std::optional<DataSheet> {
        if (error)
            *error = sheet.at(line, why);
        return std::nullopt;
    };
    // Comes before the markup scan, so that scan never runs over more than the limit; a file of
    // exactly MaxFileSize bytes still passes.
    if (bytes.size() > DataSheet::MaxFileSize)
        return fail(0, QStringLiteral("larger than %1 bytes; not a data sheet").arg(DataSheet::MaxFileSize));
    const xml_bounds::Limits &limits = xml_bounds::deviceDescription;
    if (const auto fault = xml_bounds::markupFault(bytes, limits))
        return fail(0, *fault);

    // The open elements, by what they are to this reader: one pass, each element judged by the
    // bounds as it is read, and no name copied that is not kept.
    enum Kind : quint8 { Other, DeviceIdentity, ParameterList, Parameter, Object, BaudRate };
    QXmlStreamReader xml(bytes);
    // Holds an entry for elements of kind Other too, so that each pop at an end element matches
    // the push at its start.
    QList<Kind> open;
    QHash<QString, Values> parameters;
    QHash<QString, int> parameterLines;
    QString parameter; // the uniqueID of the open parameter
    QList<Reference> references;
    int object = -1; // the open CANopenObject's index when it is kept
    // Valid while a start element is handled: the element itself is not pushed yet, so the top of
    // the stack is its parent.
    auto parentIs = [&](Kind k) { return !open.isEmpty() && open.last() == k; };
    auto is = [&](QStringView name, const char *what) { return name == QLatin1String(what); };

    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // The stack cannot be empty here: the reader reports an end only after its start, and
            // productName, the one element not pushed, has its end consumed where it is read.
            const Kind kind = open.takeLast();
            if (kind == Parameter)
                parameter.clear();
            else if (kind == Object)
                object = -1;
            continue;
        }
        // An error token is passed over here as well; atEnd() then ends the loop and the error is
        // reported after it.
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // The stack lacks this element still, hence the + 1: the root is judged at depth 1.
        if (const auto fault = xml_bounds::elementFault(xml, attributes, int(open.size()) + 1, limits))
            return fail(0, *fault);
        const QStringView name = xml.name();
        const int line = int(xml.lineNumber());
        if (open.isEmpty() && !is(name, "ISO15745ProfileContainer"))
            return fail(line, QStringLiteral("XML whose root is <%1>, not a CANopen device description")
                                  .arg(name.toString()));

        if (is(name, "productName") && parentIs(DeviceIdentity)) {
            // Reads up to and including the matching end element, which is why this branch must
            // not push a kind.
            const QString product = xml.readElementText(QXmlStreamReader::SkipChildElements).simplified();
            // A baud rate read earlier may have created the section already, so it is looked up
            // before it is added.
            DataSheet::Section *info = sheet.section(QStringLiteral("DeviceInfo"));
            if (!info)
                info = sheet.addSection(QStringLiteral("DeviceInfo"), line);
            if (info->keys.contains(QStringLiteral("productname")))
                return fail(line, QStringLiteral("a second productName"));
            info->keys.insert(QStringLiteral("productname"), DataSheet::Value{product, line});
            continue; // its end element is read
        }
        Kind kind = Other;
        if (is(name, "DeviceIdentity")) {
            kind = DeviceIdentity;
        } else if (is(name, "parameterList")) {
            kind = ParameterList;
        } else if (is(name, "baudRate")) {
            kind = BaudRate;
        } else if (is(name, "supportedBaudRate") && parentIs(BaudRate)) {
            // "250 Kbps": kept in the INI form's words, BaudRate_250=1.
            const QString value = attributes.value(QLatin1String("value")).trimmed().toString();
            // "250 Kbps" gives 3, and the text left of it gives 250. Without the unit the result
            // is -1, for which left() returns the whole text; the test for digits > 0 then rejects
            // even a plain "250". A rejected rate is skipped without an error.
            const qsizetype digits = value.indexOf(QLatin1String(" Kbps"), 0, Qt::CaseInsensitive);
            bool ok = false;
            const int kbits = value.left(digits).toInt(&ok);
            if (digits > 0 && ok) {
                DataSheet::Section *info = sheet.section(QStringLiteral("DeviceInfo"));
                if (!info)
                    info = sheet.addSection(QStringLiteral("DeviceInfo"), line);
                info->keys.insert(QStringLiteral("baudrate_%1").arg(kbits), DataSheet::Value{QStringLiteral("1"), line});
            }
        } else if (is(name, "deviceCommissioning")) {
            // addSection gives null for a name already taken, which serves as the test for a
            // second element.
            DataSheet::Section *commissioning = sheet.addSection(QStringLiteral("DeviceComissioning"), line);
            if (!commissioning)
                return fail(line, QStringLiteral("a second deviceCommissioning"));
            const QString node = attributes.value(QLatin1String("nodeID")).trimmed().toString();
            if (!node.isEmpty())
                commissioning->keys.insert(QStringLiteral("nodeid"), DataSheet::Value{node, line});
        } else if (is(name, "parameter") && parentIs(ParameterList)) {
            kind = Parameter;
            // Neither this ID nor uniqueIDRef is trimmed, so the two must match exactly, blanks
            // and case included.
            parameter = attributes.value(QLatin1String("uniqueID")).toString();
            if (parameter.isEmpty())
                return fail(line, QStringLiteral("a parameter without its uniqueID"));
            if (parameterLines.contains(parameter))
                return fail(line, QStringLiteral("uniqueID \"%1\" is given twice, at lines %2 and %3")
                                      .arg(parameter)
                                      .arg(parameterLines.value(parameter))
                                      .arg(line));
            parameterLines.insert(parameter, line);
            // The entry is made even if no value follows, so a reference to a parameter without
            // values resolves and adds nothing.
            parameters.insert(parameter, {});
        } else if (!parameter.isEmpty() && parentIs(Parameter) &&
                   (is(name, "defaultValue") || is(name, "actualValue"))) {
            Values &values = parameters[parameter];
            DataSheet::Value &slot = is(name, "defaultValue") ? values.defaultValue : values.actualValue;
            // Lines count from 1, so a line other than 0 means the element was seen, even if its
            // value was empty.
            if (slot.line)
                return fail(line, QStringLiteral("parameter \"%1\" gives its %2 twice, at lines %3 and %4")
                                      .arg(parameter, name.toString())
                                      .arg(slot.line)
                                      .arg(line));
            slot = DataSheet::Value{attributes.value(QLatin1String("value")).trimmed().toString(), line};
        } else if (is(name, "CANopenObject")) {
            kind = Object;
            const QStringView text = attributes.value(QLatin1String("index"));
            const auto index = hexNumber(text, 4);
            if (!index)
                return fail(line, QStringLiteral("CANopenObject index \"%1\" is not a hexadecimal index")
                                      .arg(text.toString()));
            // For an index outside the range, such as 0x1018, `object` stays -1 and the
            // sub-objects inside are passed over, though the index itself had to be valid.
            if (*index >= kFirstPdoObject && *index <= kLastPdoObject) {
                object = *index;
                DataSheet::Section *section = sheet.addObject(object, -1, line);
                if (!section)
                    return fail(line, QStringLiteral("object %1 is described twice, at lines %2 and %3")
                                          .arg(text.toString())
                                          .arg(sheet.object(object)->line)
                                          .arg(line));
                // The section is filled at once, because the pointer lasts only until the next
                // section is added.
                const Values own = attributeValues(attributes, line);
                putValues(*section, own);
                // Queued even beside own values: whether the two conflict depends on the
                // parameter, which may not have been read yet.
                if (attributes.hasAttribute(QLatin1String("uniqueIDRef")))
                    references << Reference{object, -1,
                                            attributes.value(QLatin1String("uniqueIDRef")).toString(), line,
                                            !own.defaultValue.text.isEmpty() || !own.actualValue.text.isEmpty()};
            }
        } else if (is(name, "CANopenSubObject") && object >= 0) {
            const QStringView text = attributes.value(QLatin1String("subIndex"));
            const auto subIndex = hexNumber(text, 2);
            if (!subIndex)
                return fail(line,
                            QStringLiteral("CANopenSubObject subIndex \"%1\" is not a hexadecimal sub-index")
                                .arg(text.toString()));
            DataSheet::Section *section = sheet.addObject(object, *subIndex, line);
            if (!section)
                return fail(line,
                            QStringLiteral("sub-index %1 of object %2 is described twice, at lines %3 and %4")
                                .arg(text.toString())
                                .arg(object, 4, 16, QLatin1Char('0'))
                                .arg(sheet.object(object, *subIndex)->line)
                                .arg(line));
            const Values own = attributeValues(attributes, line);
            putValues(*section, own);
            if (attributes.hasAttribute(QLatin1String("uniqueIDRef")))
                references << Reference{object, *subIndex,
                                        attributes.value(QLatin1String("uniqueIDRef")).toString(), line,
                                        !own.defaultValue.text.isEmpty() || !own.actualValue.text.isEmpty()};
        }
        // Pushed last, so that parentIs still saw the parent in the branches above.
        open << kind;
    }
    // Malformed or truncated XML also ends the loop, so this must come before the collected values
    // are used.
    if (xml.hasError())
        return fail(0, xml_bounds::at(xml.lineNumber(), xml.columnNumber(), xml.errorString()));

    // The parameter list may follow the object list, so references are resolved at the end.
    for (const Reference &r : references) {
        const auto it = parameters.constFind(r.uniqueId);
        // An empty uniqueIDRef fails here too, since no parameter is stored under an empty ID.
        if (it == parameters.cend())
            return fail(r.line, QStringLiteral("uniqueIDRef \"%1\" names no parameter").arg(r.uniqueId));
        const bool referencedValues = !it->defaultValue.text.isEmpty() || !it->actualValue.text.isEmpty();
        // Values in both places are refused even when they are equal; own values stand only if the
        // parameter has none.
        if (r.ownValues && referencedValues)
            return fail(r.line, QStringLiteral("a value both here and in parameter \"%1\" at line %2")
                                    .arg(r.uniqueId)
                                    .arg(parameterLines.value(r.uniqueId)));
        // The section was added before its reference was queued, so the lookup finds it. The keys
        // keep the line of the parameter's value element, not that of the object.
        if (referencedValues)
            putValues(*sheet.object(r.index, r.subIndex), *it);
    }
    return sheet;
}
