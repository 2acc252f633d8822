#pragma once

#include <QString>
#include <QStringList>

// The language files on offer and how they are paged, six to a page.
namespace language_list {

inline constexpr int kSlotsPerPage = 6;

// The .lng files of `Language_Dir` (names with their ending, which may be in any case) that may
// be chosen, sorted ignoring case. A file whose owner may not write it counts as read-only and is
// not offered; of files that differ only in the case of their ending, only the one the language's
// name opens is offered.
QStringList Create_Lang_List(const QString &Language_Dir);

// Number of pages for `count` languages; 0 for none.
inline int pageCount(int count) {
    return (count + kSlotsPerPage - 1) / kSlotsPerPage;
}

// The language name of a listed file: its name less ".lng".
inline QString stemOf(const QString &fileName) {
    return fileName.left(fileName.size() - 4);
}

// The flag of a language: <stem>.bmp, else DefaultFlag.bmp (either ending in any case), else
// empty (no picture).
QString flagPath(const QString &Language_Dir, const QString &stem);

} // namespace language_list
