#pragma once

#include "report/report_content.h"

#include <QByteArray>

// The report as one self-contained XHTML file: style and picture inline.
QByteArray reportHtml(const ReportContent &content);

// The report as a PDF on A4, each section from a new page and the PDO map drawn as lines and
// text. Needs a QGuiApplication (fonts).
QByteArray reportPdf(const ReportContent &content);
