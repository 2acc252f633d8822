#pragma once

#include "lang/string_tables.h"
#include "report/commissioning_facts.h"
#include "report/fleet_facts.h"
#include "report/pdo_map_picture.h"
#include "report/update_log_facts.h"

#include <QList>
#include <QString>

// The report as pages of XHTML body content, each section starting a page; the section of the
// PDO map has its heading here and the picture drawn below it by each format.
struct ReportContent {
    struct Section {
        QString body;
        bool map = false;
    };
    QString title;
    QString language; // "en", "de" ...
    QList<Section> sections;
    PdoMap map;
};

// log and fleet may be null: their sections are left out.
ReportContent reportContent(const CommissioningFacts &facts, const UpdateLogFacts *log, const FleetFacts *fleet,
                            const StringTables &texts);

// The look of every page, as CSS that QTextDocument and browsers both read.
QString reportStyle();
