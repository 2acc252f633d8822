#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A line that begins with "STR" (or "TXT") but changed nothing, for translators (--print-strings).
struct LangLineIssue {
    int Line = 0;   // 1-based line number in the file
    QString Reason; // why it was ignored
    QString Text;   // the trimmed line
};

// Language files larger than this are not read; real ones are a few kilobytes.
inline constexpr qint64 langFileMaxSize = 16 * 1024 * 1024;

// Decodes a language file: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one
// the bytes are UTF-8 when they are valid UTF-8, otherwise Windows-1252.
QString decodeLangFile(const QByteArray &data);

// Splits at CR LF, LF or a lone CR.
QStringList splitLangLines(const QString &text);

// Applies the lines of a decoded language file to the table. Entries at or above Lang_Count
// (or beyond the table) are never touched. Lines beginning with "STR" that change nothing are
// appended to ignored when it is given.
void applyLangText(QStringList &SL_Lang, int Lang_Count, const QString &text,
                   QList<LangLineIssue> *ignored = nullptr);

// The same, and "TXT<n>" lines, written like "STR<n>" lines, set the program's own texts: numbers
// at or above ownTexts.size() are ignored.
void applyLangText(QStringList &SL_Lang, int Lang_Count, QStringList &ownTexts, const QString &text,
                   QList<LangLineIssue> *ignored = nullptr);

// Applies the language file at path. Returns false, leaving the table as it was, when the file
// cannot be opened or read; error then says why.
bool Load_Lang_File(QStringList &SL_Lang, int Lang_Count, const QString &path,
                    QList<LangLineIssue> *ignored = nullptr, QString *error = nullptr);

// The same, with the program's own texts as in applyLangText; neither table changes on failure.
bool Load_Lang_File(QStringList &SL_Lang, int Lang_Count, QStringList &ownTexts, const QString &path,
                    QList<LangLineIssue> *ignored = nullptr, QString *error = nullptr);
