#pragma once

#include <QString>

// The check's own findings, for what no editor checks: a file or an element the images need, text
// that is no number, a code outside its list. %1, %2: the value (quoted), a name or a count.
struct CheckFindingTexts {
    QString parGenMissing;       // no ParGen.xml
    QString rootElement;         // %1 the root element's name
    QString elementMissing;      // an element bank.bin needs
    QString notInteger;          // %1 the element's text
    QString unknownDevice;       // %1 the text, %2 the device assumed
    QString bitRateCode;         // %1 the text
    QString protocolCode;        // %1 the text
    QString switchValue;         // %1 the text
    QString beyondRows;          // %1 the rows the device holds
    QString attributeMissing;    // %1 the attribute
    QString attributeNotInteger; // %1 the attribute, %2 its text
    QString binFolderMissing;
};
