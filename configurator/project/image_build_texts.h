#pragma once

#include <QString>

// Why bank.bin cannot be built; each follows the file's path.
struct ImageBuildTexts {
    QString attributeMissing;    // %1 the row, %2 the attribute
    QString attributeNotInteger; // %1 the row, %2 the attribute, %3 its text
    QString tooManyRows;         // %1 the rows, %2 the most the image holds
    QString rootElement;         // %1 the root element's name
    QString elementMissing;      // %1 the element
    QString elementNotInteger;   // %1 the element, %2 its text
};
