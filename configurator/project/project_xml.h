#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <utility>

// The one place where the project files meet XML: loading with bounds, finding the root, composing
// a file in our own layout and replacing it atomically.
class ProjectXml {
public:
    enum class State { Loaded, Missing, Failed };

    struct Loaded {
        State state = State::Missing;
        QDomDocument document;
        QDomElement root; // the first element at the top level
        QString error;    // when Failed: what went wrong, with line and column for parse errors
    };

    // One child of the root: an element holding text, or an empty element with attributes.
    struct Child {
        QString name;
        QString text;
        QList<std::pair<QString, QString>> attributes;
    };

    // Project files are a few kilobytes; this cap and the limits of xml_bounds (attributes, nodes,
    // depth) keep a stray or hostile file from exhausting time, memory or the stack (QDom frees
    // its tree recursively).
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    static Loaded load(const QString &path);
    static Loaded parse(const QByteArray &bytes);

    // Root, the children in order, then the version comment; no declaration. Fails (with the
    // reason) when a value holds a character that XML cannot carry.
    static bool compose(const QString &rootName, const QList<Child> &children, QByteArray *out,
                        QString *error);

    // Replaces the file whole; on failure the old file stays and the reason is returned.
    static bool save(const QString &path, const QByteArray &bytes, QString *error);

    static bool isXmlChar(QStringView text, qsizetype *badAt = nullptr);
};
