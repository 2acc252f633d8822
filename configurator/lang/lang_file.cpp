/*
 * Turns the bytes of a language file into changes to one or two text tables. Loading checks and
 * reads the whole file, decodes it, splits it into lines and applies them one by one; the
 * functions that take decoded text join at that last step. A line that fails a check is skipped
 * and, on request, reported, while the other lines still count. The tables never grow here: a line
 * can only replace an entry that is already there.
 */
#include "lang/lang_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QChar Pilcrow(0x00B6);

// Blanks and control characters only: QString::trimmed() would also eat no-break spaces.
QString trimLow(QStringView s) {
    // The second loop stops at begin, so a text of blanks alone gives an empty string and never a
    // negative length.
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 0x20)
        --end;
    return s.sliced(begin, end - begin).toString();
}

// Windows-1252 for 0x80..0x9F; the five unassigned bytes map to the C1 control of the same value,
// as Windows itself does.
constexpr char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView data) {
    QString out(data.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (char c : data) {
        // char may be signed; without the cast, bytes from 0x80 up could be negative and miss the
        // table. Byte 0x80 takes entry 0, the euro sign, while 0xE9 lies outside the table's range
        // and becomes U+00E9 directly.
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b < 0xA0) ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView data) {
    // Stateless makes a sequence cut off at the end of the data an error instead of keeping it for
    // a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(data);
}

// Decimal only: sign and ASCII digits, nothing else.
bool parseEntryNumber(const QString &text, qint64 &value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Rejects an empty text and a sign with no digits after it.
    if (i == text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // The last value that may still grow is 999999999999, so v stays below 10^13. Later digits
        // no longer change it but are still checked, so a letter far along is still refused.
        if (v < 1000000000000LL) // keeps huge numbers out of range without overflowing
            v = v * 10 + (c - u'0');
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

QString decodeLangFile(const QByteArray &data) {
    const QByteArrayView view(data);
    if (view.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, view.sliced(2));

    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    // The error state is known only after decoding. One invalid sequence makes the whole file be
    // decoded again as Windows-1252, so the two encodings are never mixed within one result.
    if (!utf8.hasError())
        return text;
    return fromWindows1252(view);
}

QStringList splitLangLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // Skipping the LF of a CR LF pair keeps it one line break. Blank lines are kept, as
        // reported line numbers depend on them: "a\r\n\nb" gives "a", "" and "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Adds a last line that has no line break; a text that ends in a break gets no extra empty
    // line.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

namespace {

// Without ownTexts, "TXT" lines are comments.
void applyLines(QStringList &SL_Lang, int Lang_Count, QStringList *ownTexts, const QString &text,
                QList<LangLineIssue> *ignored) {
    // Taking the smaller of the two makes each number that passes the range check a valid index,
    // even if Lang_Count is larger than the list.
    const int langLimit = int(qMin<qsizetype>(Lang_Count, SL_Lang.size()));
    const QStringList lines = splitLangLines(text);
    // Lines apply in file order, so when a number occurs twice the later valid line wins.
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = trimLow(lines[n]);
        // Both kinds of line follow one rule, so a translator who knows one knows the other.
        QStringList *table = nullptr;
        int limit = 0;
        if (line.startsWith(QLatin1String("STR"))) {
            table = &SL_Lang;
            limit = langLimit;
        } else if (ownTexts && line.startsWith(QLatin1String("TXT"))) {
            table = ownTexts;
            limit = int(ownTexts->size());
        } else {
            continue;
        }
        auto ignore = [&](const QString &why) {
            if (ignored)
                ignored->append({int(n + 1), why, line});
        };

        // The first "=" splits the line, so the text itself may hold more of them. In "STR12
        // =Port" it is at index 6, which leaves two characters, "12", for the number; in
        // "STR12=Port" it is at 5 and the number becomes 1.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            ignore(QStringLiteral("no \"=\""));
            continue;
        }
        // "STR", the number, one separator character, then "=": the character before "=" is
        // always dropped, whatever it is.
        const QString numberText = trimLow(QStringView(line).mid(3, qMax<qsizetype>(0, eq - 4)));
        qint64 number = 0;
        if (numberText.isEmpty()) {
            ignore(QStringLiteral("no number before \"=\" (the character before \"=\" is dropped)"));
            continue;
        }
        if (!parseEntryNumber(numberText, number)) {
            ignore(QStringLiteral("\"%1\" is not a number").arg(numberText));
            continue;
        }
        // The limit is exclusive: with 162 entries, 161 is accepted and 162 is reported.
        if (number < 0 || number >= limit) {
            ignore(QStringLiteral("number %1 out of range 0 to %2").arg(numberText).arg(limit - 1));
            continue;
        }

        // An empty text is refused, so a translator's unfilled line leaves the entry as it was.
        QString entry = trimLow(QStringView(line).sliced(eq + 1));
        if (entry.isEmpty()) {
            ignore(QStringLiteral("empty text"));
            continue;
        }
        // The remark goes before the pilcrows are looked at, so "/#/" cuts the text even between
        // two of them. Trimming again brings the text back to its own last character.
        const qsizetype remark = entry.indexOf(QLatin1String("/#/"));
        if (remark >= 0) {
            entry = trimLow(QStringView(entry).first(remark));
            if (entry.isEmpty()) {
                ignore(QStringLiteral("empty text before \"/#/\""));
                continue;
            }
        }
        // Text between two pilcrows keeps its blanks.
        if (entry.startsWith(Pilcrow))
            entry.remove(0, 1);
        // The opening pilcrow is gone by now, so this finds the closing one and drops it with all
        // that follows. Two pilcrows with nothing between them store an empty text, which a bare
        // "STR5 =" cannot do.
        const qsizetype end = entry.indexOf(Pilcrow);
        if (end >= 0)
            entry.truncate(end);

        (*table)[int(number)] = entry;
    }
}

bool loadFile(QStringList &SL_Lang, int Lang_Count, QStringList *ownTexts, const QString &path,
              QList<LangLineIssue> *ignored, QString *error) {
    // Opening a FIFO waits for a writer that may never come.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        if (error)
            *error = QStringLiteral("not a regular file");
        return false;
    }
    // A missing file gets past the check above and fails in open(), which supplies the error text.
    QFile file(path);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Refuses a file that is known to be too large before memory is spent on it.
    if (file.size() > langFileMaxSize)
        return fail(QStringLiteral("file larger than %1 bytes").arg(langFileMaxSize));
    // Read everything before touching the table, so a read error leaves it whole.
    QByteArray data = file.read(langFileMaxSize + 1);
    // read() returns only the bytes it got, so a failure part way shows up in error() and not in
    // the data.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // The read asks for one byte more than the limit, so a file that grew after the size check, or
    // whose size was not reported, is caught here.
    if (data.size() > langFileMaxSize)
        return fail(QStringLiteral("file larger than %1 bytes").arg(langFileMaxSize));
    // Nothing can fail from here on: the result is true even if each line was ignored, and only
    // the issue list shows that.
    applyLines(SL_Lang, Lang_Count, ownTexts, decodeLangFile(data), ignored);
    return true;
}

} // namespace

void applyLangText(QStringList &SL_Lang, int Lang_Count, const QString &text, QList<LangLineIssue> *ignored) {
    applyLines(SL_Lang, Lang_Count, nullptr, text, ignored);
}

void applyLangText(QStringList &SL_Lang, int Lang_Count, QStringList &ownTexts, const QString &text,
                   QList<LangLineIssue> *ignored) {
    // The current size of ownTexts is the limit for "TXT" numbers, so fill it first; with an empty
    // list each "TXT" line is reported as out of range.
    applyLines(SL_Lang, Lang_Count, &ownTexts, text, ignored);
}

bool Load_Lang_File(QStringList &SL_Lang, int Lang_Count, const QString &path, QList<LangLineIssue> *ignored,
                    QString *error) {
    return loadFile(SL_Lang, Lang_Count, nullptr, path, ignored, error);
}

bool Load_Lang_File(QStringList &SL_Lang, int Lang_Count, QStringList &ownTexts, const QString &path,
                    QList<LangLineIssue> *ignored, QString *error) {
    return loadFile(SL_Lang, Lang_Count, &ownTexts, path, ignored, error);
}
