#pragma once

#include "project/check_finding_texts.h"
#include "project/configuration_files.h"
#include "project/image_build_texts.h"
#include "project/pargen_check.h"
#include "project/pdo_check.h"
#include "project/recovery_texts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The messages of the check, the image build and the recovery, in the user's language: the
// editors' own texts where an editor checks the same, so both say the same.
struct ConfigurationCheckTexts {
    std::array<QString, ParGenCheckCount> parGen; // the communication editor's checks, in check order
    PdoRuleTexts receive, transmit;
    CheckFindingTexts findings;
    ImageBuildTexts build;
    RecoveryTexts recovery;

    const PdoRuleTexts &pdo(PdoTable table) const { return table == PdoTable::Receive ? receive : transmit; }
};

// One thing wrong with a configuration. An error stops the build: the images would not hold
// what the files say, or could not be made at all. A warning lets the build go on: the images
// hold what the files say, which may not be what the user meant.
struct ConfigurationProblem {
    enum class Severity { Warning, Error };
    Severity severity = Severity::Error;
    QString file;    // "ParGen.xml", "rpdodef.xml", "bin", ...
    QString element; // a ParGen.xml element, or empty
    int row = 0;     // a table row from 1, or 0
    QString message;

    bool isError() const { return severity == Severity::Error; }
    // "FILE:ROW: error: MESSAGE", "FILE: ELEMENT: warning: MESSAGE" or "FILE: error: MESSAGE".
    QString line() const;
};

struct ConfigurationReport {
    QList<ConfigurationProblem> problems; // in file order

    bool isEmpty() const { return problems.isEmpty(); }
    bool hasErrors() const;
    QStringList lines() const;
    QStringList lines(ConfigurationProblem::Severity severity) const;
};

// Every problem of the configuration, in file order: ParGen.xml, the receive table, the transmit
// table, then the bin folder. Changes nothing.
ConfigurationReport checkConfiguration(const ConfigurationFiles &files, const ConfigurationCheckTexts &texts);
