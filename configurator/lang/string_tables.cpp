/*
 * Builds the built-in English tables and words byte counts from the own texts.
 */
#include "lang/string_tables.h"

#include "lang/default_lang.h"

StringTables StringTables::english() {
    StringTables t;
    int count = 0;
    Fill_Default_Lang(t.SL_Lang, count);
    t.ownTexts = defaultOwnTexts();
    return t;
}

QString StringTables::byteCount(qint64 count) const {
    // Just 1 takes the singular; 0 takes the plural.
    return own(count == 1 ? T::byteCountOne : T::byteCountMany).arg(count);
}
