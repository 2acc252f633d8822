#pragma once

#include <QString>

// A text on one line: line breaks, tabs and backslashes as \n, \r, \t and \\.
QString escapeForLine(const QString &text);
