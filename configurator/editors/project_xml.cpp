/*
 * Reads project XML into a DOM document, and composes and saves such files. Loading goes from
 * load, which bounds the size, to parse, which scans the text for depth and errors before it
 * builds the tree. Writing takes two separate steps: compose makes the bytes in memory and refuses
 * values XML cannot hold, and save puts finished bytes on disk, so a refused value leaves the
 * existing file untouched.
 */
#include "project_xml.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kVersionComment = QStringLiteral("SW_VERSION = 2.102");

ProjectXml::Loaded failed(const QString &error) {
    ProjectXml::Loaded r;
    r.state = ProjectXml::State::Failed;
    r.error = error;
    return r;
}

QString at(qint64 line, qint64 column, const QString &what) {
    // The text is filled in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(what);
}

// Only the four blanks of XML count; a no-break space is ordinary text. Empty text gives false, so
// compose writes no CDATA section for it.
bool isBlankOnly(const QString &text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

} // namespace

ProjectXml::Loaded ProjectXml::load(const QString &path) {
    const QFileInfo info(path);
    // A missing file is not treated as a failure: the caller gets a default Loaded without a
    // reason.
    if (!info.exists())
        return Loaded{};
    if (!info.isFile())
        return failed(QStringLiteral("not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot open: %1").arg(file.errorString()));
    // One byte more than allowed is enough to tell: a file of exactly MaxFileSize bytes passes,
    // and a larger one is refused without reading the rest.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(QStringLiteral("cannot read: %1").arg(file.errorString()));
    if (bytes.size() > MaxFileSize)
        return failed(QStringLiteral("file too large (more than %1 bytes)").arg(MaxFileSize));
    return parse(bytes);
}

ProjectXml::Loaded ProjectXml::parse(const QByteArray &bytes) {
    // A first pass bounds the nesting and gives the parser's own error text with its position.
    QXmlStreamReader scan(bytes);
    int depth = 0;
    while (!scan.atEnd()) {
        const auto token = scan.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The root counts as depth 1, so with a limit of 2 the text <a><b><c> would stop at c,
            // before the tree is built.
            if (++depth > MaxDepth)
                return failed(at(scan.lineNumber(), scan.columnNumber(),
                                 QStringLiteral("elements nested deeper than %1").arg(MaxDepth)));
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // atEnd() also turns true on an error, so the end of the loop alone does not mean the text was
    // well formed.
    if (scan.hasError())
        return failed(at(scan.lineNumber(), scan.columnNumber(), scan.errorString()));

    Loaded r;
    QString message;
    int line = 0;
    int column = 0;
    if (!r.document.setContent(bytes, &message, &line, &column))
        return failed(at(line, column, message));
    r.root = r.document.documentElement();
    if (r.root.isNull())
        return failed(QStringLiteral("no root element"));
    r.state = State::Loaded;
    return r;
}

bool ProjectXml::isXmlChar(QStringView text, qsizetype *badAt) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bool ok =
            c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        // A surrogate pair is one character above U+FFFF, such as D83D DE00 for U+1F600, and the
        // extra step skips its second half. A lone half lies outside both ranges above and is
        // refused.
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

bool ProjectXml::compose(const QString &rootName, const QList<Child> &children, QByteArray *out,
                         QString *error) {
    // Returns true when the value is bad, so the callers below leave on true. A character of value
    // 1 is reported as U+0001.
    auto refuse = [&](const QString &field, const QString &value) {
        qsizetype bad = 0;
        if (isXmlChar(value, &bad))
            return false;
        if (error)
            *error = QStringLiteral("%1: character U+%2 cannot be stored in an XML file")
                         .arg(field,
                              QString::number(value.at(bad).unicode(), 16).toUpper().rightJustified(4, u'0'));
        return true;
    };
    for (qsizetype i = 0; i < children.size(); ++i) {
        const Child &c = children[i];
        if (refuse(c.name, c.text))
            return false;
        for (const auto &[name, value] : c.attributes) {
            // The message counts rows from 1, so children[0] is row 1.
            if (refuse(QStringLiteral("row %1, attribute \"%2\"").arg(i + 1).arg(name), value))
                return false;
        }
    }

    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartElement(rootName);
    for (const Child &c : children) {
        if (c.attributes.isEmpty()) {
            w.writeStartElement(c.name);
            // A reader drops text made only of blanks; CDATA keeps it as typed.
            if (isBlankOnly(c.text))
                w.writeCDATA(c.text);
            else
                w.writeCharacters(c.text);
            w.writeEndElement();
        } else {
            // A child with attributes becomes an empty element that carries only those; its text
            // is not written.
            w.writeEmptyElement(c.name);
            for (const auto &[name, value] : c.attributes)
                w.writeAttribute(name, value);
        }
    }
    w.writeEndElement();
    w.writeComment(kVersionComment);
    if (w.hasError()) {
        if (error)
            *error = QStringLiteral("cannot compose the XML text");
        return false;
    }
    // The writer starts a document that has no declaration with a line break.
    while (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    *out = bytes;
    return true;
}

bool ProjectXml::save(const QString &path, const QByteArray &bytes, QString *error) {
    // The target keeps its old contents until commit, so the early returns below leave it as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        // Comes after the error text was taken, because cancelling replaces it with one of its
        // own.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
