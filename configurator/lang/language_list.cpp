/*
 * Lists the language files a user may pick and finds the picture for each. Create_Lang_List scans
 * the folder, drops files that fail the owner-write or round-trip check and sorts the rest;
 * flagPath turns a stem into a bitmap path.
 */
#include "lang/language_list.h"

#include "lang/init_lang.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace language_list {

QStringList Create_Lang_List(const QString &Language_Dir) {
    const QFileInfoList entries =
        QDir(Language_Dir).entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    QStringList names;
    for (const QFileInfo &info : entries) {
        if (!info.permission(QFile::WriteOwner))
            continue;
        // Offer a stem only through the file a click on it would load ("a.lng" before "a.LNG").
        const QString stem = stemOf(info.fileName());
        if (QFileInfo(langFilePath(Language_Dir, stem)).fileName() != info.fileName())
            continue;
        names << info.fileName();
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        // Names equal but for case, such as "a.lng" and "A.lng", fall back to a plain comparison,
        // so their order does not hang on the unsorted scan.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString flagPath(const QString &Language_Dir, const QString &stem) {
    for (const QString &name : {stem, QStringLiteral("DefaultFlag")}) {
        const QString path = fileWithSuffixAnyCase(Language_Dir, name, QStringLiteral(".bmp"));
        // A folder with a matching name is passed over.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace language_list
