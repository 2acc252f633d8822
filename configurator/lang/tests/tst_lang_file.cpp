/*
 * Checks how a language file is decoded, split into lines and applied to the STR table and the TXT
 * own texts. Most tests start from the English defaults, apply some text and compare just the
 * entries that changed, so an unwanted write elsewhere fails too. Bytes go through decodeLangFile
 * first and the resulting string through applyLangText; Load_Lang_File is tested with real paths.
 * Lines that begin with STR or TXT but cannot be used are expected in the list of ignored lines,
 * while other lines count as comments.
 */
#include "lang/default_lang.h"
#include "lang/lang_file.h"
#include "lang/lang_ids.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Entries that differ from the built-in table, as "index=text".
QStringList changedEntries(const QStringList &table) {
    // The defaults set the range of the loop, so the table passed in must be at least as long;
    // extra entries would not be seen.
    const QStringList defaults = defaultLangTexts();
    QStringList changed;
    for (int i = 0; i < defaults.size(); ++i) {
        if (table.at(i) != defaults.at(i))
            changed << QStringLiteral("%1=%2").arg(i).arg(table.at(i));
    }
    return changed;
}

// Applies the text to a fresh English table, without own texts and without collecting ignored
// lines.
QStringList applied(const QString &text) {
    QStringList table;
    int count = 0;
    Fill_Default_Lang(table, count);
    applyLangText(table, count, text);
    return table;
}

// The pilcrow, built from its code point. In a language file it guards blanks at the ends of a
// text that would otherwise be trimmed.
const QString P(QChar(0x00B6));

// Own texts that differ from the built-in ones, as "index=text".
QStringList changedOwnTexts(const QStringList &ownTexts) {
    const QStringList defaults = defaultOwnTexts();
    QStringList changed;
    for (int i = 0; i < defaults.size(); ++i) {
        if (ownTexts.at(i) != defaults.at(i))
            changed << QStringLiteral("%1=%2").arg(i).arg(ownTexts.at(i));
    }
    return changed;
}

} // namespace

class TestLangFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void empty_text_keeps_entry();
    void ignored_lines_are_reported();
    void encodings_data();
    void encodings();
    void line_ends_data();
    void line_ends();
    void file_that_cannot_be_opened_leaves_table();
    void fixture_file();
    void table_never_grows();
    void own_text_lines_data();
    void own_text_lines();
};

void TestLangFile::lines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("changed");

    // The blank before "/#/" goes as well, because the text is trimmed after the remark is cut
    // off.
    QTest::newRow("remark after text") << "STR12 = Info /#/ button hint" << QStringList{"12=Info"};
    // Entries 43 and 44 already hold these texts in English, so entry 12 shows the change.
    QTest::newRow("pilcrows keep blanks") << "STR12 = " + P + " / " + P << QStringList{"12= / "};
    // No opening pilcrow here, so the blank after "=" is trimmed, while the one before the closing
    // pilcrow stays.
    QTest::newRow("trailing pilcrow keeps blank") << "STR12 = Page " + P << QStringList{"12=Page "};
    // This is the way to set an empty text on purpose; a line with nothing after "=" leaves the
    // entry alone.
    QTest::newRow("two pilcrows give empty text") << "STR12 = " + P + P << QStringList{"12="};
    QTest::newRow("one pilcrow gives empty text") << "STR12 = " + P << QStringList{"12="};
    QTest::newRow("text after closing pilcrow dropped")
        << "STR12 = " + P + "  padded  " + P + " rest" << QStringList{"12=  padded  "};
    // A pilcrow that is not the first character does not open a text, it ends it: "a" is kept and
    // everything from the mark on is dropped.
    QTest::newRow("pilcrow inside cuts") << "STR12 = a" + P + "b" + P + "c" << QStringList{"12=a"};
    QTest::newRow("last entry") << "STR161 = x" << QStringList{"161=x"};
    QTest::newRow("first entry") << "STR0 = Start" << QStringList{"0=Start"};
    // Valid numbers run from 0 to 161, so 162 is the first one past the end.
    QTest::newRow("162 out of range") << "STR162 = x" << QStringList{};
    QTest::newRow("negative") << "STR-1 = x" << QStringList{};
    // Too large for an int; the line must be dropped and not wrap round to some valid index.
    QTest::newRow("huge number") << "STR99999999999999999999999 = x" << QStringList{};
    QTest::newRow("leading blanks") << "   STR12 = x" << QStringList{"12=x"};
    QTest::newRow("leading tab") << "\tSTR12 = x" << QStringList{"12=x"};
    QTest::newRow("lower case str") << "str12 = x" << QStringList{};
    // The character just before "=" is taken as a separator and dropped whatever it is: "STR12=x"
    // leaves "1", so entry 1 changes and not 12.
    QTest::newRow("no separator drops a digit") << "STR12=x" << QStringList{"1=x"};
    // Dropping the character before "=" removes the only digit, which leaves no number at all.
    QTest::newRow("no separator single digit") << "STR5=x" << QStringList{};
    QTest::newRow("tab as separator") << "STR12\t= x" << QStringList{"12=x"};
    // Blanks around the number are trimmed, but one inside it, as in "STR1 2", makes the line
    // unusable.
    QTest::newRow("blank after STR") << "STR 12 = x" << QStringList{"12=x"};
    QTest::newRow("leading zeros") << "STR012 = x" << QStringList{"12=x"};
    QTest::newRow("not a number") << "STR1a = x" << QStringList{};
    // "$C" would be 12 in a reader that takes "$" as a hex prefix; here it is no number.
    QTest::newRow("hex is not decimal") << "STR$C = x" << QStringList{};
    QTest::newRow("inner blank in number") << "STR1 2 = x" << QStringList{};
    QTest::newRow("no equals") << "STR12 x" << QStringList{};
    QTest::newRow("STR alone") << "STR" << QStringList{};
    // Cutting the remark leaves an empty text, so the English entry stays.
    QTest::newRow("only a remark") << "STR12 = /#/ only a remark" << QStringList{};
    // Only the first "=" separates number and text; later ones belong to the text.
    QTest::newRow("first equals splits") << "STR12 = a = b" << QStringList{"12=a = b"};
    QTest::newRow("first remark cuts") << "STR12 = x /#/ a /#/ b" << QStringList{"12=x"};
    // Trimming covers control characters such as 0x01 as well as blanks and tabs, which
    // QString::trimmed() would not do for 0x01.
    QTest::newRow("controls trimmed") << "STR12 = \t x \t\x01" << QStringList{"12=x"};
    // U+00A0 is part of the text and must survive, although QString::trimmed() would remove it.
    QTest::newRow("no-break space kept")
        << QString::fromUtf8("STR12 = \u00A0x\u00A0") << QStringList{QString::fromUtf8("12=\u00A0x\u00A0")};
    QTest::newRow("last line wins") << "STR12 = a\nSTR12 = b" << QStringList{"12=b"};
    QTest::newRow("comments and blank lines")
        << "German\n\n; note\nSTR0 = Anfang\n  \nSTR1 = Schritt 1" << QStringList{"0=Anfang", "1=Schritt 1"};
    QTest::newRow("empty file") << "" << QStringList{};
}

void TestLangFile::lines() {
    QFETCH(QString, text);
    QFETCH(QStringList, changed);
    QCOMPARE(changedEntries(applied(text)), changed);
}

// The three later lines name the same entry with no text, only blanks, or only a remark. None of
// them may undo the "Info" set by the first.
void TestLangFile::empty_text_keeps_entry() {
    const QStringList table = applied("STR12 = Info\nSTR12 =\nSTR12 =   \nSTR12 = /#/ x");
    QCOMPARE(table.at(L::mainHintInfo), QStringLiteral("Info"));
}

void TestLangFile::ignored_lines_are_reported() {
    const QString text = "STR12\n"         // 1: no "="
                         "title\n"         // 2: a comment
                         "STR162 = x\n"    // 3: out of range
                         "STR12 =\n"       // 4: empty text
                         "STR12 = ok\n"    // 5: applied
                         "str1 = x\n"      // 6: a comment
                         "STR12 = /#/ r\n" // 7: only a remark
                         "STR5=x\n"        // 8: no number left
                         "STR13 = " +
                         P + P +
                         "\n"           // 9: applied, empty text
                         "STRx1 = y\n"; // 10: not a number
    QStringList table;
    int count = 0;
    Fill_Default_Lang(table, count);
    QList<LangLineIssue> ignored;
    applyLangText(table, count, text, &ignored);

    QList<int> lines;
    for (const LangLineIssue &issue : ignored) {
        lines << issue.Line;
        QVERIFY(!issue.Reason.isEmpty());
    }
    QCOMPARE(lines, (QList<int>{1, 3, 4, 7, 8, 10}));
    QCOMPARE(ignored.at(1).Text, QStringLiteral("STR162 = x"));
    QVERIFY(ignored.at(1).Reason.contains(QLatin1String("range")));
    QVERIFY(ignored.at(0).Reason.contains(QLatin1String("=")));
    QVERIFY(ignored.at(2).Reason.contains(QLatin1String("empty")));
}

void TestLangFile::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entry12");

    // Ends in a blank that only the pilcrow protects, so a wrongly decoded pilcrow shows up as
    // well as wrong letters.
    const QString groesse = QString::fromUtf8("Gr\u00F6\u00DFe ");
    const QString line = "STR12 = " + groesse + P + "\r\n";
    QTest::newRow("utf-8 without mark") << line.toUtf8() << groesse;
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + line.toUtf8() << groesse;

    QByteArray le("\xFF\xFE", 2);
    QByteArray be("\xFE\xFF", 2);
    // Splits each UTF-16 unit into its two bytes, low byte first for le and high byte first for
    // be: U+00F6 becomes F6 00 and 00 F6.
    for (QChar c : line) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("utf-16 le") << le << groesse;
    QTest::newRow("utf-16 be") << be << groesse;
    // F6 cannot start a valid UTF-8 sequence, so the bytes are read as Windows-1252. The literal
    // is broken before "e" because a hex escape would take that letter as a further digit.
    QTest::newRow("windows-1252") << QByteArray("STR12 = Gr\xF6\xDF"
                                                "e \xB6\r\n")
                                  << groesse;
    // 0x80, 0x93 and 0x94 are control characters in Latin-1 but the euro sign and curly quotes in
    // Windows-1252, so this row tells the two apart.
    QTest::newRow("windows-1252 euro and quotes")
        << QByteArray("STR12 = \x80 \x93q\x94") << QString::fromUtf8("\u20AC \u201Cq\u201D");
    // A lenient decoder would turn C0 AF into "/". Strict UTF-8 forbids that long form, so each
    // byte becomes its own Windows-1252 character.
    QTest::newRow("overlong utf-8 is not utf-8")
        << QByteArray("STR12 = \xC0\xAF") << QString::fromUtf8("\u00C0\u00AF");
    // C3 announces a second byte that never comes, so the bytes are not valid UTF-8 and are read
    // as Windows-1252.
    QTest::newRow("truncated utf-8 at end") << QByteArray("STR12 = a\xC3") << QString::fromUtf8("a\u00C3");
    // In UTF-8 the pilcrow is C2 B6. Reading it byte by byte would put a stray character in front
    // and the blanks would no longer be guarded.
    QTest::newRow("mark then utf-8 with 0xB6 byte of pilcrow")
        << QByteArray("\xEF\xBB\xBFSTR12 = \xC2\xB6 x \xC2\xB6") << QStringLiteral(" x ");
}

void TestLangFile::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entry12);
    QCOMPARE(applied(decodeLangFile(bytes)).at(L::mainHintInfo), entry12);
}

void TestLangFile::line_ends_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("crlf") << "STR12 = a\r\nSTR13 = b\r\n";
    QTest::newRow("lf") << "STR12 = a\nSTR13 = b";
    QTest::newRow("lone cr") << "STR12 = a\rSTR13 = b\r";
    // CR, LF and CR LF may follow each other in one file; the empty lines this produces are
    // skipped.
    QTest::newRow("mixed with empty lines") << "STR12 = a\r\r\n\n\rSTR13 = b";
}

void TestLangFile::line_ends() {
    QFETCH(QString, text);
    QCOMPARE(changedEntries(applied(text)), (QStringList{"12=a", "13=b"}));
}

// A missing file and a folder must both give false and an error message, with the table left
// exactly as it was before the call.
void TestLangFile::file_that_cannot_be_opened_leaves_table() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("Folder.lng"));
    for (const QString &name : {QStringLiteral("Missing.lng"), QStringLiteral("Folder.lng")}) {
        QStringList table;
        int count = 0;
        Fill_Default_Lang(table, count);
        QString error;
        QVERIFY(!Load_Lang_File(table, count, dir.filePath(name), nullptr, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(table, defaultLangTexts());
    }
}

// Loads a real file from disk, covering a trailing blank, guarded blanks and non-ASCII letters
// together. QFINDTESTDATA finds it whatever directory the test is started from.
void TestLangFile::fixture_file() {
    QStringList table;
    int count = 0;
    Fill_Default_Lang(table, count);
    QList<LangLineIssue> ignored;
    QVERIFY(Load_Lang_File(table, count, QFINDTESTDATA("data/Deutsch.lng"), &ignored));
    QCOMPARE(table.at(L::mainBegin), QStringLiteral("Anfang"));
    QCOMPARE(table.at(L::mainConfNone), QString::fromUtf8("Keine Konfiguration ge\u00F6ffnet "));
    QCOMPARE(table.at(L::optionsPageOf), QStringLiteral(" / "));
    QCOMPARE(table.at(L::mainHintInfo), QStringLiteral("Information"));
    QCOMPARE(ignored.size(), 1);
    QCOMPARE(ignored.at(0).Line, 6);
}

void TestLangFile::table_never_grows() {
    QStringList table;
    int count = 0;
    Fill_Default_Lang(table, count);
    applyLangText(table, count, "STR161 = a\nSTR162 = b\nSTR100000 = c");
    QCOMPARE(table.size(), 162);
    // A table shorter than Lang_Count is written only within its bounds.
    QStringList shorter{QStringLiteral("a"), QStringLiteral("b")};
    // The count claims 162 entries but the list has two. STR1 is written; STR2 is below the count
    // but past the end of the list, so it must be dropped and not make the list longer.
    applyLangText(shorter, 162, "STR1 = x\nSTR2 = y");
    QCOMPARE(shorter, (QStringList{"a", "x"}));
}

// Each row gives the expected changes in the STR table, those in the own texts, and the numbers of
// the lines that are reported.
void TestLangFile::own_text_lines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("changedOwn");
    QTest::addColumn<QList<int>>("ignoredLines");

    // The first number past the own texts, taken from the constant so that the row stays right
    // when texts are added.
    const QString past = QString::number(T::ownTextCount);
    QTest::newRow("own text set") << "TXT5 = Nichts importiert." << QStringList{}
                                  << QStringList{"5=Nichts importiert."} << QList<int>{};
    // STR and TXT number their entries separately, so 7 names a different text in each and neither
    // line may touch the other table.
    QTest::newRow("same number, two tables")
        << "STR7 = Schritt 7\nTXT7 = Gleiche Cob-ID wie Zeile %1" << QStringList{"7=Schritt 7"}
        << QStringList{"7=Gleiche Cob-ID wie Zeile %1"} << QList<int>{};
    QTest::newRow("pilcrows keep blanks")
        << "TXT5 = " + P + " nichts " + P << QStringList{} << QStringList{"5= nichts "} << QList<int>{};
    QTest::newRow("remark after text") << "TXT3 = Knoten-ID: /#/ asked on import" << QStringList{}
                                       << QStringList{"3=Knoten-ID:"} << QList<int>{};
    QTest::newRow("last line wins") << "TXT1 = a\nTXT1 = b" << QStringList{} << QStringList{"1=b"}
                                    << QList<int>{};
    // "TXT12=x" loses the "2" before "=" and sets own text 1.
    QTest::newRow("character before = dropped as for STR")
        << "TXT12=x" << QStringList{} << QStringList{"1=x"} << QList<int>{};
    // 161 is valid for STR but too high for TXT, so each prefix must be checked against the length
    // of its own list.
    QTest::newRow("number past the own texts")
        << "TXT" + past + " = x\nTXT161 = y" << QStringList{} << QStringList{} << QList<int>{1, 2};
    QTest::newRow("negative number") << "TXT-1 = x" << QStringList{} << QStringList{} << QList<int>{1};
    QTest::newRow("no equals sign") << "TXT4 Nichts" << QStringList{} << QStringList{} << QList<int>{1};
    QTest::newRow("empty text keeps English") << "TXT4 =" << QStringList{} << QStringList{} << QList<int>{1};
    QTest::newRow("lower case is a comment") << "txt4 = x" << QStringList{} << QStringList{} << QList<int>{};
    // The unusable second line is reported and skipped, and the lines around it still take effect.
    QTest::newRow("bad line among good ones")
        << "TXT0 = Importieren\nTXTx = y\nSTR0 = Anfang" << QStringList{"0=Anfang"}
        << QStringList{"0=Importieren"} << QList<int>{2};
}

// Uses the overload that fills both tables in one pass over the text.
void TestLangFile::own_text_lines() {
    QFETCH(QString, text);
    QStringList table;
    int count = 0;
    Fill_Default_Lang(table, count);
    QStringList ownTexts = defaultOwnTexts();
    QList<LangLineIssue> ignored;
    applyLangText(table, count, ownTexts, text, &ignored);

    // QTEST compares with the named column of the current row, so no QFETCH is needed for the
    // expected values.
    QTEST(changedEntries(table), "changed");
    QCOMPARE(ownTexts.size(), T::ownTextCount);
    QTEST(changedOwnTexts(ownTexts), "changedOwn");
    QList<int> lines;
    for (const LangLineIssue &issue : ignored)
        lines << issue.Line;
    QTEST(lines, "ignoredLines");
}

QTEST_GUILESS_MAIN(TestLangFile)
#include "tst_lang_file.moc"
