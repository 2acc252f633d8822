/*
 * Turns a comparison into a ResultDocument, giving each entry as a line for people and as a JSON
 * object for programs. compareAndReport reads both sides and ends with the Unreadable exit if
 * either fails; otherwise it compares them and has addDifferences write the entries and a summary.
 * The exit rests on the same count as the summary, so the two agree.
 */
#include "compare/diff_document.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <tuple>

namespace {

// These words are the entry kinds in the document, and differenceLine also puts "added" and
// "removed" into its text, so changing one changes both outputs.
QString kindName(Difference::Kind kind) {
    switch (kind) {
    case Difference::Kind::Changed:
        return QStringLiteral("changed");
    case Difference::Kind::Added:
        return QStringLiteral("added");
    case Difference::Kind::Removed:
        return QStringLiteral("removed");
    case Difference::Kind::Order:
        return QStringLiteral("order");
    case Difference::Kind::NotCompared:
        return QStringLiteral("not-compared");
    case Difference::Kind::Note:
        return QStringLiteral("note");
    }
    return {};
}

// Gives "rpdodef.xml 0x1a5" for a row, and the file name alone where no row is set, as for
// ParGen.xml.
QString where(const Difference &d) {
    return d.row.isEmpty() ? d.file : d.file + QLatin1Char(' ') + d.row;
}

QJsonObject facts(const Difference &d) {
    QJsonObject o;
    // File and row appear only when set, so a reader of the JSON must not count on them: a
    // not-compared entry has neither.
    if (!d.file.isEmpty())
        o.insert(QStringLiteral("file"), d.file);
    if (!d.row.isEmpty())
        o.insert(QStringLiteral("row"), d.row);
    switch (d.kind) {
    case Difference::Kind::Changed:
        o.insert(QStringLiteral("field"), d.field);
        o.insert(QStringLiteral("label"), d.label);
        o.insert(QStringLiteral("a"), d.a);
        o.insert(QStringLiteral("b"), d.b);
        break;
    case Difference::Kind::Added:
    case Difference::Kind::Removed: {
        // QJsonObject sorts its keys, so the fields lose the order they have in the entry;
        // differenceLine keeps it.
        QJsonObject values;
        for (const auto &[field, value] : d.values)
            values.insert(field, value);
        o.insert(QStringLiteral("values"), values);
        break;
    }
    case Difference::Kind::Order:
        o.insert(QStringLiteral("a"), QJsonArray::fromStringList(d.orderA));
        o.insert(QStringLiteral("b"), QJsonArray::fromStringList(d.orderB));
        break;
    case Difference::Kind::NotCompared:
        o.insert(QStringLiteral("image"), d.image);
        o.insert(QStringLiteral("fields"), QJsonArray::fromStringList(d.names));
        break;
    case Difference::Kind::Note:
        // A Note carries its side in d.a and its reason in d.b, so both get names of their own
        // here.
        o.insert(QStringLiteral("side"), d.a);
        o.insert(QStringLiteral("image"), d.image);
        o.insert(QStringLiteral("why"), d.b);
        break;
    }
    return o;
}

QJsonObject sideFacts(const QString &path, const ComparedSide *side) {
    QJsonObject o{{QStringLiteral("path"), QDir::toNativeSeparators(path)}};
    // A null side is one that could not be read; its path is then given without a kind.
    if (side)
        o.insert(QStringLiteral("kind"), side->kindName());
    return o;
}

} // namespace

QString differenceLine(const Difference &d) {
    switch (d.kind) {
    case Difference::Kind::Changed:
        // A change without a row is a ParGen element and ends with the editor's label; a row's
        // change starts with file and Cob-ID instead, and its label is only in the JSON. One arg()
        // call fills all places, so a "%1" inside a value stays as it is.
        return d.row.isEmpty() ? QStringLiteral("%1: %2 -> %3 (%4)").arg(d.field, d.a, d.b, d.label)
                               : QStringLiteral("%1: %2 %3 -> %4").arg(where(d), d.field, d.a, d.b);
    case Difference::Kind::Added:
    case Difference::Kind::Removed: {
        // Gives a line such as "rpdodef.xml 0x1a5: removed, Dimension 8". Without values, as for a
        // whole ParGen.xml, it ends after the kind.
        QString line = where(d) + QStringLiteral(": ") + kindName(d.kind);
        for (const auto &[field, value] : d.values)
            line += QStringLiteral(", %1 %2").arg(field, value);
        return line;
    }
    case Difference::Kind::Order:
        return QStringLiteral("%1: row order %2 -> %3")
            .arg(d.file, d.orderA.join(QStringLiteral(", ")), d.orderB.join(QStringLiteral(", ")));
    case Difference::Kind::NotCompared:
        return QStringLiteral("not compared, not in %1: %2").arg(d.image, d.names.join(QStringLiteral(", ")));
    case Difference::Kind::Note:
        return QStringLiteral("%1 does not build into a %2 (%3); compared as its files are written")
            .arg(d.a, d.image, d.b);
    }
    return {};
}

QString differenceSummary(int n) {
    return n == 0 ? QStringLiteral("same")
                  : (n == 1 ? QStringLiteral("1 difference") : QStringLiteral("%1 differences").arg(n));
}

void addDifferences(ResultDocument &doc, const ConfigurationDiff &diff) {
    for (const Difference &d : diff.entries)
        doc.add(kindName(d.kind), differenceLine(d), facts(d));
    // Counts differences and not lines: one changed field and one new row order give two entries
    // but "1 difference".
    const int n = diff.differenceCount();
    doc.add(QStringLiteral("summary"), differenceSummary(n), {{QStringLiteral("differences"), n}});
}

ResultDocument compareAndReport(const QString &program, const QString &programVersion, const QString &pathA,
                                const QString &pathB, const QStringList &table) {
    ResultDocument doc(program, programVersion, QStringLiteral("diff"));
    QString whyA, whyB;
    // Both sides are read before either result is tested, so two bad paths are reported in one
    // run.
    const std::optional<ComparedSide> a = readComparedSide(pathA, &whyA);
    const std::optional<ComparedSide> b = readComparedSide(pathB, &whyB);
    doc.set(QStringLiteral("a"), sideFacts(pathA, a ? &*a : nullptr));
    doc.set(QStringLiteral("b"), sideFacts(pathB, b ? &*b : nullptr));
    if (!a || !b) {
        // readComparedSide sets the reason only on failure, so an empty one marks the side that
        // was read and needs no entry.
        for (const auto &[side, path, why] :
             {std::tuple{QStringLiteral("A"), pathA, whyA}, std::tuple{QStringLiteral("B"), pathB, whyB}})
            if (!why.isEmpty())
                doc.add(QStringLiteral("unreadable"), QStringLiteral("cannot read %1: %2").arg(side, why),
                        {{QStringLiteral("side"), side},
                         {QStringLiteral("path"), QDir::toNativeSeparators(path)},
                         {QStringLiteral("why"), why}});
        doc.setExit(DiffExit::Unreadable, QStringLiteral("unreadable"));
        return doc;
    }
    const ConfigurationDiff diff = compareConfigurations(*a, *b, table);
    addDifferences(doc, diff);
    // Order entries, fields not compared and notes may be in the document even when the exit is
    // Same.
    if (diff.same())
        doc.setExit(DiffExit::Same, QStringLiteral("same"));
    else
        doc.setExit(DiffExit::Different, QStringLiteral("different"));
    return doc;
}
