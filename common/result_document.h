#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One run's result, as people read it (lines) and as scripts read it (one JSON document), both
// taken from this object so that they cannot disagree. Every program writes its results through
// it; docs/results-json.md describes the schema.
class ResultDocument {
public:
    // Raised when a key changes meaning or goes; new keys and new entry kinds keep the version.
    static constexpr int SchemaVersion = 1;
    static QString schemaName() { return QStringLiteral("sw48260-result"); }

    ResultDocument(const QString &program, const QString &programVersion, const QString &command);

    // A fact of the whole run ("a", "b", "folder", ...); the envelope's own keys are refused.
    bool set(const QString &key, const QJsonValue &value);
    // One line of the result and the facts it states; the entry's "kind" and "text" are these.
    void add(const QString &kind, const QString &text, const QJsonObject &facts = {});
    void setExit(int code, const QString &outcome);

    int exitCode() const { return m_exitCode; }
    QString outcome() const { return m_outcome; }
    // Every entry's text, in order; those of one kind.
    QStringList lines() const;
    QStringList lines(const QString &kind) const;
    qsizetype count(const QString &kind) const;

    QJsonObject toJson() const;
    // The document, indented, ending in a line break.
    QByteArray json() const;

private:
    struct Entry {
        QString kind;
        QString text;
        QJsonObject facts;
    };
    QJsonObject m_facts;
    QList<Entry> m_entries;
    int m_exitCode = 0;
    QString m_outcome;
};
