#include "project/project_xml.h"

#include "common/file_set_writer.h"
#include "common/whole_file.h"
#include "project/xml_bounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {

const QString kVersionComment = QStringLiteral("SW_VERSION = " SW_PROJECT_VERSION);

ProjectXml::Loaded failed(const QString &error) {
    ProjectXml::Loaded r;
    r.state = ProjectXml::State::Failed;
    r.error = error;
    return r;
}

QString at(qint64 line, qint64 column, const QString &what) {
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(what);
}

// Empty text counts as not blank, since there is nothing to preserve. Just the four XML
// white-space characters count, so a no-break space is ordinary text.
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
    // Both tables change as one; a change an earlier run left half made is carried through
    // first, or the file is not read at all.
    QString unfinished;
    if (!FileSetWriter::finishInterrupted(info.absolutePath(), &unfinished))
        return failed(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), unfinished));
    // Only a name that is not there at all is a missing file; a link that leads nowhere, a
    // folder or a file we may not open is a file we cannot read.
    if (!info.exists() && !info.isSymLink())
        return Loaded{};
    auto cannot = [&](const QString &why) {
        return failed(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), why));
    };
    if (!info.exists())
        return cannot(QStringLiteral("it is a link to nothing (or to itself)"));
    if (!info.isFile())
        return cannot(info.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("it is not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannot(file.errorString());
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return cannot(file.errorString());
    if (bytes.size() > MaxFileSize)
        return cannot(QStringLiteral("the file is larger than %1 bytes").arg(MaxFileSize));
    Loaded r = parse(bytes);
    if (r.state == State::Failed)
        r.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), r.error);
    return r;
}

ProjectXml::Loaded ProjectXml::parse(const QByteArray &bytes) {
    // Bounds the work first and gives the reader's own error text with its position.
    if (const auto fault = xml_bounds::fault(bytes))
        return failed(*fault);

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
    return xml_bounds::isXmlText(text, badAt);
}

// Every value is checked before writing starts, and *out is assigned only on success. error may be
// null; out may not.
bool ProjectXml::compose(const QString &rootName, const QList<Child> &children, QByteArray *out,
                         QString *error) {
    // Returns true when the value is refused. The character's code is padded to four hex digits: a
    // character 0x1B is reported as U+001B.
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
        // The number in the message is the child's place under the root, counted from 1.
        for (const auto &[name, value] : c.attributes) {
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
        // A child with attributes is written as an empty element, so its text is left out, though
        // it was checked above.
        if (c.attributes.isEmpty()) {
            w.writeStartElement(c.name);
            // A reader drops text made only of blanks; CDATA keeps it as typed.
            if (isBlankOnly(c.text))
                w.writeCDATA(c.text);
            else
                w.writeCharacters(c.text);
            w.writeEndElement();
        } else {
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
    // Makes sure the file ends with a line break after the version comment.
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    *out = bytes;
    return true;
}

bool ProjectXml::save(const QString &path, const QByteArray &bytes, QString *error) {
    return writeWholeFile(path, bytes, error);
}
