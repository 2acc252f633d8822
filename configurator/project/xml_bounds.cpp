/*
 * Refuses XML text that is not well-formed or would cost too much to read. fault runs markupFault
 * first, which decodes the bytes and counts nodes and attributes by scanning for markup
 * characters. Only text that passes goes to Qt's reader, where elementFault judges each start
 * element. Keep that order, as the reader would otherwise meet an oversized element before its
 * attributes were counted. A result of nullopt means that the step found nothing.
 */
#include "project/xml_bounds.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace xml_bounds {

// The free text goes in last, so a "%1" inside it is not taken for a placeholder.
QString at(qint64 line, qint64 column, const QString &what) {
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(what);
}

namespace {

QString atOffset(const QString &text, qsizetype offset, const QString &what) {
    qint64 line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (text[i] == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return at(line, offset - lineStart + 1, what);
}

// Counts the nodes and the attributes of every start tag in one linear pass, before Qt's reader sees them.
// Only markup whose syntax can hide a '<' or '=' is told apart; the reader judges the rest.
std::optional<QString> attributeFault(const QString &s, const Limits &limits) {
    const qsizetype n = s.size();
    // Gives the position just past the end mark, or n when the mark is missing. The loop then
    // ends, and the unclosed construct is left for the reader to report.
    auto skipTo = [&](qsizetype from, QStringView end) {
        const qsizetype j = s.indexOf(end, from);
        return j < 0 ? n : j + end.size();
    };
    int nodes = 0;
    int attributes = 0;
    qsizetype i = 0;
    while (i < n) {
        i = s.indexOf(u'<', i);
        if (i < 0)
            break;
        const QStringView rest = QStringView(s).mid(i);
        // A closing tag is not counted, as its start tag already was. With a limit of 1024 the
        // fault comes at the 1025th node.
        if (!rest.startsWith(u"</") && ++nodes > limits.nodes)
            return atOffset(
                s, i, QStringLiteral("more than %1 elements, comments and instructions").arg(limits.nodes));
        // Comments and CDATA must be tested before the plain "<!" below, which would refuse them
        // as a document type declaration. Searching from i + 4 keeps the dashes of "<!-->" from
        // closing their own comment.
        if (rest.startsWith(u"<!--")) {
            i = skipTo(i + 4, u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            i = skipTo(i + 9, u"]]>");
        } else if (rest.startsWith(u"<?")) {
            i = skipTo(i + 2, u"?>");
        } else if (rest.startsWith(u"<!")) {
            return atOffset(s, i, QStringLiteral("a document type declaration is not accepted"));
        } else if (rest.startsWith(u"</")) {
            i = skipTo(i + 2, u">");
        } else {
            // An '=' outside quotes stands for one attribute, and a '>' inside quotes does not end
            // the tag: <a x="1>2" y='='> counts two. A null quote means the scan is outside a
            // value.
            int count = 0;
            QChar quote;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                const QChar c = s[j];
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'=') {
                    if (++count > limits.attributes)
                        return atOffset(
                            s, i,
                            QStringLiteral("an element with more than %1 attributes").arg(limits.attributes));
                    if (++attributes > limits.allAttributes)
                        return atOffset(s, i,
                                        QStringLiteral("more than %1 attributes").arg(limits.allAttributes));
                } else if (c == u'>' || c == u'<') {
                    break;
                }
            }
            i = j + 1;
        }
    }
    return std::nullopt;
}

// Quotes the name only up to the bad character, which may not be printable: a NUL after "ab" gives
// U+0000 and "ab".
std::optional<QString> badName(QStringView name, const char *what) {
    qsizetype bad = 0;
    if (isXmlText(name, &bad))
        return std::nullopt;
    return QStringLiteral("character U+%1 in %2 \"%3\"")
        .arg(QString::number(name[bad].unicode(), 16).toUpper().rightJustified(4, u'0'), QLatin1String(what),
             name.left(bad).toString());
}

} // namespace

// Works on UTF-16 units. A surrogate fails the range test by itself and passes only as a high one
// followed by a low one, which are then stepped over together. badAt is written only on a false
// result and may be null; empty text is accepted.
bool isXmlText(QStringView text, qsizetype *badAt) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bool ok =
            c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            ok = true;
        }
        if (!ok) {
            if (badAt)
                *badAt = i;
            return false;
        }
    }
    return true;
}

std::optional<QString> markupFault(const QByteArray &bytes, const Limits &limits) {
    // The markup characters are ASCII, so any encoding that keeps ASCII reads the same here as
    // UTF-8; only UTF-16 and UTF-32 need decoding as such.
    const auto encoding = QStringConverter::encodingForData(bytes, u'<');
    // Without a byte order mark, UTF-16 and UTF-32 are recognised by how a leading '<' is stored
    // in the first bytes.
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    return attributeFault(decode(bytes), limits);
}

// Call it while the reader stands on the start element, since the position comes from the reader.
// The first bad name is reported, the element's own before those of its attributes.
std::optional<QString> elementFault(const QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                                    int depth, const Limits &limits) {
    if (depth > limits.depth)
        return at(reader.lineNumber(), reader.columnNumber(),
                  QStringLiteral("elements nested deeper than %1").arg(limits.depth));
    // Qt's reader lets a NUL through in a name, and the name then matches nothing.
    std::optional<QString> bad = badName(reader.qualifiedName(), "element name");
    for (const QXmlStreamAttribute &a : attributes) {
        if (!bad)
            bad = badName(a.qualifiedName(), "attribute name");
    }
    if (bad)
        return at(reader.lineNumber(), reader.columnNumber(), *bad);
    return std::nullopt;
}

std::optional<QString> fault(const QByteArray &bytes, const Limits &limits) {
    if (auto f = markupFault(bytes, limits))
        return f;
    QXmlStreamReader scan(bytes);
    int depth = 0;
    // Depth rises before the element is judged, so the root has depth 1. An empty element also
    // yields an end token, so <a><b/><c/></a> reaches 2, not 3.
    while (!scan.atEnd()) {
        const auto token = scan.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (auto f = elementFault(scan, scan.attributes(), ++depth, limits))
                return f;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // atEnd is also true after an error, so leaving the loop does not yet mean that the text was
    // well-formed.
    if (scan.hasError())
        return at(scan.lineNumber(), scan.columnNumber(), scan.errorString());
    return std::nullopt;
}

} // namespace xml_bounds
