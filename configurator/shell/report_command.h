#pragma once

#include <QStringList>
#include <QTextStream>

// SW48260 --report DIR FILE [--update-log LOG] [--fleet-report REPORT.json] [--lang CODE]: the
// parameters after --report. Writes the commissioning report of the configuration in DIR to FILE
// (.pdf or .html) and returns 0; 1 when it could not be written (nothing is left behind); 2 for
// a wrong command line or an input that is not what it must be (nothing is written). Needs a
// QGuiApplication.
int reportCommand(const QStringList &params, QTextStream &out, QTextStream &err);
