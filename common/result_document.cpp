#include "common/result_document.h"

#include <QJsonDocument>

namespace {
const QStringList &envelopeKeys() {
    static const QStringList keys = {QStringLiteral("schema"),  QStringLiteral("version"),
                                     QStringLiteral("program"), QStringLiteral("programVersion"),
                                     QStringLiteral("command"), QStringLiteral("exitCode"),
                                     QStringLiteral("outcome"), QStringLiteral("entries")};
    return keys;
}
} // namespace

ResultDocument::ResultDocument(const QString &program, const QString &programVersion,
                               const QString &command) {
    m_facts.insert(QStringLiteral("program"), program);
    m_facts.insert(QStringLiteral("programVersion"), programVersion);
    m_facts.insert(QStringLiteral("command"), command);
}

bool ResultDocument::set(const QString &key, const QJsonValue &value) {
    if (envelopeKeys().contains(key))
        return false;
    m_facts.insert(key, value);
    return true;
}

void ResultDocument::add(const QString &kind, const QString &text, const QJsonObject &facts) {
    m_entries.append({kind, text, facts});
}

void ResultDocument::setExit(int code, const QString &outcome) {
    m_exitCode = code;
    m_outcome = outcome;
}

QStringList ResultDocument::lines() const {
    QStringList all;
    for (const Entry &e : m_entries)
        all << e.text;
    return all;
}

QStringList ResultDocument::lines(const QString &kind) const {
    QStringList some;
    for (const Entry &e : m_entries)
        if (e.kind == kind)
            some << e.text;
    return some;
}

qsizetype ResultDocument::count(const QString &kind) const {
    return lines(kind).size();
}

QJsonObject ResultDocument::toJson() const {
    QJsonObject o = m_facts;
    o.insert(QStringLiteral("schema"), schemaName());
    o.insert(QStringLiteral("version"), SchemaVersion);
    o.insert(QStringLiteral("exitCode"), m_exitCode);
    o.insert(QStringLiteral("outcome"), m_outcome);
    QJsonArray entries;
    for (const Entry &e : m_entries) {
        QJsonObject entry = e.facts;
        entry.insert(QStringLiteral("kind"), e.kind);
        entry.insert(QStringLiteral("text"), e.text);
        entries.append(entry);
    }
    o.insert(QStringLiteral("entries"), entries);
    return o;
}

QByteArray ResultDocument::json() const {
    return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}
