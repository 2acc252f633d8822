#include "common/result_document.h"

#include <QJsonDocument>
#include <QTest>

class TestResultDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void the_json_states_what_the_lines_say();
    void the_envelope_cannot_be_overwritten();
};

void TestResultDocument::the_json_states_what_the_lines_say() {
    ResultDocument d(QStringLiteral("SW48260"), QStringLiteral("2.102"), QStringLiteral("diff"));
    QVERIFY(d.set(QStringLiteral("a"), QJsonObject{{"path", "x"}}));
    d.add(QStringLiteral("changed"), QStringLiteral("CAN_ID: 37 -> 45"), {{"field", "CAN_ID"}, {"a", "37"}});
    d.add(QStringLiteral("note"), QStringLiteral("a \"quoted\" line\twith a tab"));
    d.setExit(1, QStringLiteral("different"));

    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(d.json(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(d.json().endsWith('\n'));
    const QJsonObject o = parsed.object();
    QCOMPARE(o.value("schema").toString(), ResultDocument::schemaName());
    QCOMPARE(o.value("version").toInt(), ResultDocument::SchemaVersion);
    QCOMPARE(o.value("program").toString(), "SW48260");
    QCOMPARE(o.value("command").toString(), "diff");
    QCOMPARE(o.value("exitCode").toInt(), 1);
    QCOMPARE(o.value("outcome").toString(), "different");
    QCOMPARE(o.value("a").toObject().value("path").toString(), "x");
    const QJsonArray entries = o.value("entries").toArray();
    QStringList texts;
    for (const QJsonValue &e : entries)
        texts << e.toObject().value("text").toString();
    QCOMPARE(texts, d.lines());
    QCOMPARE(entries.at(0).toObject().value("kind").toString(), "changed");
    QCOMPARE(entries.at(0).toObject().value("field").toString(), "CAN_ID");
    QCOMPARE(d.lines(QStringLiteral("note")), QStringList{"a \"quoted\" line\twith a tab"});
}

void TestResultDocument::the_envelope_cannot_be_overwritten() {
    ResultDocument d(QStringLiteral("SW48260"), QStringLiteral("2.102"), QStringLiteral("check"));
    QVERIFY(!d.set(QStringLiteral("version"), 7));
    QVERIFY(!d.set(QStringLiteral("entries"), QJsonArray{}));
    // An entry's own facts do not replace its kind and text either.
    d.add(QStringLiteral("error"), QStringLiteral("line"), {{"kind", "other"}, {"text", "other"}});
    const QJsonObject entry = d.toJson().value("entries").toArray().at(0).toObject();
    QCOMPARE(entry.value("kind").toString(), "error");
    QCOMPARE(entry.value("text").toString(), "line");
    QCOMPARE(d.toJson().value("version").toInt(), ResultDocument::SchemaVersion);
}

QTEST_GUILESS_MAIN(TestResultDocument)
#include "tst_result_document.moc"
