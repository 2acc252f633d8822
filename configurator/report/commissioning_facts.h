#pragma once

#include "lang/string_tables.h"
#include "project/configuration_check.h"
#include "project/pdo_row.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A label and its value, as a window shows them.
struct LabelledValue {
    QString label;
    QString value;
};

// One image as the checked build makes it in memory.
struct BuiltImage {
    QString name; // "bank.bin", "bank2.bin"
    qsizetype size = 0;
    QString sha256; // lower-case hexadecimal
};

// What the report says of one configuration, read and checked once, in the report's language.
struct CommissioningFacts {
    QString folder; // as given
    QString name;   // the configuration's name: its folder's
    QString program;
    QDateTime madeAt;
    QString generation;
    bool timingColumns = true;
    QList<LabelledValue> communication;
    QList<PdoRow> receive, transmit;
    ConfigurationReport check;
    QList<BuiltImage> images; // empty when the check found errors

    bool buildable() const { return !check.hasErrors(); }
};

// Reads, checks and builds the configuration in dir without writing into it.
CommissioningFacts commissioningFacts(const QString &dir, const StringTables &texts, const QString &program,
                                      const QDateTime &madeAt);

// The communication settings by the editor's labels, each value as the editor shows it.
QList<LabelledValue> communicationValues(const ParGenValues &values, const StringTables &texts);
