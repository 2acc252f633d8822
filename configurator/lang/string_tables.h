#pragma once

#include "lang/lang_ids.h"

#include <QStringList>

// The string table and the own texts of one language, as the commands carry them.
struct StringTables {
    QStringList SL_Lang;
    QStringList ownTexts;

    static StringTables english();
    QString own(T::OwnText id) const { return ownTexts.value(id); }
    // "1 byte", "12 bytes", in the language's words.
    QString byteCount(qint64 count) const;
};
