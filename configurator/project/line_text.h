#pragma once

#include <QString>

// A text on one line: line breaks, tabs and backslashes as \n, \r, \t and \\.
QString escapeForLine(const QString &text);

// A message on one line: line breaks and tabs as \n, \r and \t. Its backslashes stay as they are:
// messages name Windows' paths, and nothing reads them back.
QString messageOnLine(const QString &text);
