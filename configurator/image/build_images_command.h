#pragma once

#include "lang/string_tables.h"

#include <QString>
#include <QTextStream>

// SW48260 --build-images DIR: checks and compiles the configuration folder DIR as "Update
// Device" does and writes DIR/bin/bank.bin and DIR/bin/bank2.bin. The check's problems go to err,
// one line each. Without errors: prints the two paths and sizes on out and returns 0. With
// errors, or when the build or a write fails: says why on err, writes nothing and returns 1.
// Its messages and the check's are in the language of texts.
int buildImagesCommand(const QString &dir, QTextStream &out, QTextStream &err,
                       const StringTables &texts = StringTables::english());
