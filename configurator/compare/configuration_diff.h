#pragma once

#include "compare/compared_side.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One thing a comparison found, read from side A to side B, in the editors' terms: a field of
// ParGen.xml by its element and the editor's label, a PDO row by its Cob-ID.
struct Difference {
    enum class Kind {
        Changed,     // a field with both values
        Added,       // a row (or ParGen.xml) only in B
        Removed,     // only in A
        Order,       // the same rows in another order: the same configuration
        NotCompared, // what an image does not hold
        Note,        // how a side was compared
    };
    Kind kind = Kind::Changed;
    QString file;  // "ParGen.xml", "rpdodef.xml", "Transmit_Pdo.xml"; empty for what is not a file's
    QString row;   // the row's Cob-ID as shown ("0x1a5", "0x1a5 #2" for the second of that Cob-ID)
    QString field; // element or attribute name
    QString label; // the editor's label of it
    QString a, b;  // Changed: the values as shown; Note: the side ("A", "B") and why
    QList<QPair<QString, QString>> values; // Added, Removed: the row's fields and values
    QStringList orderA, orderB;            // Order: the rows' Cob-IDs on each side
    QStringList names;                     // NotCompared: the fields
    QString image;                         // NotCompared, Note: the image's file name

    bool differs() const { return kind == Kind::Changed || kind == Kind::Added || kind == Kind::Removed; }
};

struct ConfigurationDiff {
    QList<Difference> entries;

    bool same() const;
    int differenceCount() const;
};

// A and B compared. Two folders: everything their files say, numbers by value ("0x25" equals
// "37"). With an image on either side, only what that image holds, the folder taken as the image
// would hold it; what was not compared is named. Labels come from the string table `table`.
ConfigurationDiff compareConfigurations(const ComparedSide &a, const ComparedSide &b,
                                        const QStringList &table);
