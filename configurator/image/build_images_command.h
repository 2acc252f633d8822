#pragma once

#include <QString>
#include <QTextStream>

// SW48260 --build-images DIR: compiles the configuration folder DIR as "Update Device" does and
// writes DIR/bin/bank.bin and DIR/bin/bank2.bin. Prints the two paths and sizes on out and
// returns 0; on any failure prints one line on err, writes nothing and returns 1.
int buildImagesCommand(const QString &dir, QTextStream &out, QTextStream &err);
