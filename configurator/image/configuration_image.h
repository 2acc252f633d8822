#pragma once

#include "project/configuration_files.h"
#include "project/image_build_texts.h"

#include <QByteArray>
#include <QString>

// bank.bin, laid out as BankLayout describes it.
// Fills Bank_Buf. Stops at the first file that cannot be read, missing element or attribute, or
// text that is not integer text: returns false with a line naming the file and what is wrong.
// error in the language of texts; without them, in English.
bool Create_Bank(const ConfigurationFiles &project, QByteArray &Bank_Buf, QString *error,
                 const ImageBuildTexts &texts);
bool Create_Bank(const ConfigurationFiles &project, QByteArray &Bank_Buf, QString *error);
