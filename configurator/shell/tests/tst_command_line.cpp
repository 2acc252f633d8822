#include "shell/tests/command_line_runs.h"

#include "lang/lang_ids.h"
#include "project/pdo_files.h"

#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Qt Test runs the slots in the order declared here, not in the order of the definitions below. A
// slot ending in _data is not a test of its own: it fills the table for the slot of the same name,
// which then runs once per row.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void wrong_command_lines_data();
    void wrong_command_lines();
    void help();
    void print_built_in_strings();
    void print_strings_of_a_file();
    void print_strings_of_a_missing_file();
    void shipped_languages_print_without_a_problem_line_data();
    void shipped_languages_print_without_a_problem_line();
    void print_strings_refuses_a_fifo();
    void build_images_passes_the_folder();
    void check_reports_and_changes_nothing();
    void check_refuses_an_unreadable_folder();
    void recover_makes_the_folder_or_nothing();
    void double_dash_ends_the_options_data();
    void double_dash_ends_the_options();
    void escapes_data();
    void escapes();
    void program_runs_without_display();
    void program_exit_codes();

private:
    // Shared by the tests and removed with the object. File names in it must stay distinct between
    // tests, and "Missing.lng" and "no-such-configuration" must not be created, since tests rely
    // on their absence.
    QTemporaryDir m_dir;
};

// A failure here makes Qt Test skip all the other slots, so they may use m_dir without checking it
// again.
void TestCommandLine::initTestCase() {
    QVERIFY(m_dir.isValid());
}

// Each row is a command line that must end with code 2, and a text that standard error must
// contain. It runs after initTestCase, so rows can already use paths in m_dir.
void TestCommandLine::wrong_command_lines_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "--bogus";
    QTest::newRow("single dash") << QStringList{"-x"} << "-x";
    QTest::newRow("bare argument") << QStringList{"project"} << "project";
    QTest::newRow("build-images without folder") << QStringList{"--build-images"} << "--build-images";
    QTest::newRow("build-images with two") << QStringList{"--build-images", "a", "b"} << "--build-images";
    // One file is allowed, so the complaint must name the surplus argument. The quotes keep the
    // check from matching some other letter b in the message.
    QTest::newRow("print-strings with two") << QStringList{"--print-strings", "a", "b"} << "'b'";
    QTest::newRow("help with argument") << QStringList{"--help", "x"} << "--help";
    QTest::newRow("recover without image") << QStringList{"--recover", "new"} << "--recover";
    QTest::newRow("recover with three images") << QStringList{"--recover", "new", "a", "b", "c"} << "--recover";
    QTest::newRow("recover from a folder") << QStringList{"--recover", "new", "."} << "not a regular file";
    // The space and the umlaut make the path a harder case for the messages too. The rows below
    // depend on nothing of this name existing in the temporary folder.
    const QString nowhere = QDir::temp().filePath("sw48260 no such folder \u00e4");
    QTest::newRow("build-images, no such folder")
        << QStringList{"--build-images", nowhere} << "no such folder";
    QTest::newRow("check without folder") << QStringList{"--check"} << "--check";
    QTest::newRow("check with two") << QStringList{"--check", "a", "b"} << "--check";
    QTest::newRow("check, no such folder") << QStringList{"--check", nowhere} << "no such folder";
    // --node-id is a known option, but of --import-pdos; --check must still refuse it.
    QTest::newRow("check, unknown option") << QStringList{"--check", ".", "--node-id", "3"} << "'--node-id'";
    QTest::newRow("check, lang without file") << QStringList{"--check", ".", "--lang"} << "--lang";
    QTest::newRow("import without data sheet") << QStringList{"--import-pdos", "."} << "--import-pdos";
    QTest::newRow("import, no such data sheet")
        << QStringList{"--import-pdos", ".", nowhere + ".eds"} << "no such file";
    QTest::newRow("import, data sheet a folder")
        << QStringList{"--import-pdos", ".", m_dir.path()} << "not a regular file";
#ifdef Q_OS_UNIX
    // A FIFO that nobody writes: a reader that opened it would hang here.
    const QString fifo = m_dir.filePath("sheet fifo.eds");
    // mkfifo fails when the name is already taken, so this name must not be used elsewhere in
    // m_dir.
    QVERIFY2(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0, qPrintable(fifo));
    QTest::newRow("import, data sheet a FIFO")
        << QStringList{"--import-pdos", ".", fifo} << "not a regular file";
    QTest::newRow("check, language file a FIFO")
        << QStringList{"--check", ".", "--lang", fifo} << "not a regular file";
#endif
    // The data sheet "." is a folder and would be refused as well; expecting '0' pins that the
    // node ID gets named all the same.
    QTest::newRow("import, node ID 0") << QStringList{"--import-pdos", ".", ".", "--node-id", "0"} << "'0'";
    QTest::newRow("import, node ID without value")
        << QStringList{"--import-pdos", ".", ".", "--node-id"} << "--node-id";
    QTest::newRow("import, no such folder")
        << QStringList{"--import-pdos", nowhere, "x.eds"} << "no such folder";
    // An unreadable language file is wrong input for --check and gives 2, while --print-strings on
    // a missing file gives 1.
    QTest::newRow("check, lang file missing")
        << QStringList{"--check", ".", "--lang", nowhere + ".lng"} << "cannot read";
}

void TestCommandLine::wrong_command_lines() {
    QFETCH(QStringList, args);
    QFETCH(QString, mentions);
    QStringList calls;
    const Outcome o = runInProcess(args, &calls);
    QCOMPARE(o.code, 2);
    QVERIFY(o.out.isEmpty());
    QVERIFY2(o.err.contains(mentions), qPrintable(o.err));
    // Whatever the mistake, the message must also point to --help.
    QVERIFY(o.err.contains("--help"));
    // Matters for the --build-images rows: the builder must not be called before the arguments and
    // the folder have been checked.
    QVERIFY(calls.isEmpty());
}

void TestCommandLine::help() {
    const Outcome o = runInProcess({"--help"});
    QCOMPARE(o.code, 0);
    // The options are searched together with their placeholders, so rewording the usage text means
    // changing this list.
    for (const char *option :
         {"--build-images DIR", "--check DIR [--lang FILE]", "--print-strings [FILE]", "--help"})
        QVERIFY2(o.out.contains(option), option);
    QVERIFY(o.err.isEmpty());
}

void TestCommandLine::print_built_in_strings() {
    const Outcome o = runInProcess({"--print-strings"});
    QCOMPARE(o.code, 0);
    QVERIFY(o.err.isEmpty());
    const QStringList lines = o.out.split('\n');
    // The 162 entries, the own texts and the empty rest after the last newline.
    QCOMPARE(lines.size(), 162 + T::ownTextCount + 1);
    QCOMPARE(lines.at(0), QStringLiteral("0\tBegin"));
    QCOMPARE(lines.at(9), QStringLiteral("9\tNone Configuration Opened "));
    // The trailing space belongs to the text and must be printed; entry 23 below is nothing but a
    // space.
    QCOMPARE(lines.at(23), QStringLiteral("23\t "));
    QCOMPARE(lines.at(161), QStringLiteral("161\tAre you sure to delete the Row number "));
    QCOMPARE(lines.at(162), QString::fromUtf16(u"TXT0\tImport from data sheet\u2026"));
    // Own texts follow the numbered entries 0 to 161, so TXTn stands at index 162 + n: TXT0 at
    // 162, TXT19 at 181.
    QCOMPARE(lines.at(162 + 19), QStringLiteral("TXT19\tError CANopen!! Network start must be 0 or 1"));
    QVERIFY(lines.last().isEmpty());
}

void TestCommandLine::print_strings_of_a_file() {
    const QString path = writeTemp(m_dir, "Test.lng",
                                   "Test language\r\n"
                                   "STR0 = Anfang\r\n"
                                   "STR1 = a\tb /#/ a tab inside\r\n"
                                   "STR162 = too far\r\n"
                                   "STR2=x\r\n"
                                   "STR3 = C:\\dir\r\n"
                                   "TXT0 = Importieren\r\n"
                                   "TXT999 = too far\r\n");
    QVERIFY(!path.isEmpty());
    const Outcome o = runInProcess({"--print-strings", path});
    QCOMPARE(o.code, 0);
    const QStringList lines = o.out.split('\n');
    QCOMPARE(lines.size(), 162 + T::ownTextCount + 1);
    QCOMPARE(lines.at(0), QStringLiteral("0\tAnfang"));
    // The first tab separates number and text; the tab inside the text is printed as a backslash
    // and a t, so a raw tab in the output is only the separator. The part from /#/ on is a comment
    // and is dropped.
    QCOMPARE(lines.at(1), QStringLiteral("1\ta\\tb"));
    QCOMPARE(lines.at(3), QStringLiteral("3\tC:\\\\dir"));
    QCOMPARE(lines.at(162), QStringLiteral("TXT0\tImportieren"));
    const QStringList errors = o.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 3);
    QVERIFY2(errors.at(2).startsWith(QDir::toNativeSeparators(path) + ":8: ignored, "),
             qPrintable(errors.at(2)));
    QVERIFY(errors.at(2).endsWith("TXT999 = too far"));
    QVERIFY2(errors.at(0).startsWith(QDir::toNativeSeparators(path) + ":4: ignored, "),
             qPrintable(errors.at(0)));
    QVERIFY(errors.at(0).contains("range"));
    QVERIFY(errors.at(0).endsWith("STR162 = too far"));
    QVERIFY2(errors.at(1).startsWith(QDir::toNativeSeparators(path) + ":5: ignored, "),
             qPrintable(errors.at(1)));
}

void TestCommandLine::shipped_languages_print_without_a_problem_line_data() {
    QTest::addColumn<QString>("file");
    // The list is fixed: a further language file is tested only once its name is added here.
    for (const char *language : {"German", "French", "Italian", "Spanish"})
        QTest::newRow(language) << QStringLiteral("%1.lng").arg(QLatin1String(language));
}

// What a translator runs to check a file: the program itself, every line taken.
void TestCommandLine::shipped_languages_print_without_a_problem_line() {
    QFETCH(QString, file);
    // SW_LANGUAGE_SOURCES must be defined by the build as a string literal, because QStringLiteral
    // accepts nothing else.
    const QString path = QDir(QStringLiteral(SW_LANGUAGE_SOURCES)).filePath(file);
    const Outcome o = runProgram({"--print-strings", path});
    QCOMPARE(o.code, 0);
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
    // SkipEmptyParts drops the empty rest after the last newline, so there is no + 1 here as in
    // the in-process tests.
    QCOMPARE(o.out.split('\n', Qt::SkipEmptyParts).size(), 162 + T::ownTextCount);
    // Without this, a file from which no text was taken could pass, since the built-in strings
    // fill the gaps and give the same line count.
    QVERIFY(o.out != runProgram({"--print-strings"}).out);
}

void TestCommandLine::print_strings_of_a_missing_file() {
    const Outcome o = runInProcess({"--print-strings", m_dir.filePath("Missing.lng")});
    QCOMPARE(o.code, 1);
    QVERIFY(o.out.isEmpty());
    QVERIFY(o.err.contains("Missing.lng"));
}

void TestCommandLine::print_strings_refuses_a_fifo() {
#ifdef Q_OS_UNIX
    // Nobody writes to it: a reader that opened it would wait for ever.
    const QString fifo = m_dir.filePath("Waiting.lng");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const Outcome o = runInProcess({"--print-strings", fifo});
    QCOMPARE(o.code, 1);
    QVERIFY(o.out.isEmpty());
    QVERIFY2(o.err.contains("Waiting.lng: not a regular file"), qPrintable(o.err));
#else
    QSKIP("FIFOs are a Unix thing");
#endif
}

void TestCommandLine::build_images_passes_the_folder() {
    QStringList calls;
    const Outcome o = runInProcess({"--build-images", m_dir.path()}, &calls);
    // Exactly one call, with the folder as given; the 7 below shows that the builder's result
    // becomes the exit code unchanged.
    QCOMPARE(calls, QStringList{m_dir.path()});
    QCOMPARE(o.code, 7);
}

void TestCommandLine::check_reports_and_changes_nothing() {
    QTemporaryDir dir(QDir::temp().filePath("sw48260 'check' \u00fc-XXXXXX"));
    QVERIFY(dir.isValid());
    // An empty folder cannot be built: no bin folder, and the default settings to warn of.
    const Outcome empty = runInProcess({"--check", dir.path()});
    QCOMPARE(empty.code, 1);
    QCOMPARE(empty.out, QStringLiteral("ParGen.xml: warning: the file is missing; the images get the default "
                                       "communication settings\n"
                                       "bin: error: the folder is missing; the images cannot be written\n"));
    QVERIFY(empty.err.isEmpty());

    // 0x181 is 256 + 128 + 1 = 385, so both rows have the same COB-ID in different notations, and
    // the duplicate must be found by value. Dimension 9 is over the 8 data bytes of a CAN frame.
    const QByteArray rpdo = "<rpdodef><row COB-ID=\"0x181\" Dimension=\"9\" TimeOut=\"\" Mnemonic=\"\"/>"
                            "<row COB-ID=\"385\" Dimension=\"1\" TimeOut=\"\" Mnemonic=\"\"/></rpdodef>";
    const QByteArray parGen = "<GeneralParameter><CAN_ID>0</CAN_ID></GeneralParameter>";
    QVERIFY(!writeTemp(dir, "rpdodef.xml", rpdo).isEmpty());
    QVERIFY(!writeTemp(dir, "ParGen.xml", parGen).isEmpty());
    const QString lang = writeTemp(m_dir, "Check.lng", "STR111 = Knoten falsch\nSTR141 = !! Laenge falsch\n");
    const Outcome o = runInProcess({"--check", dir.path(), "--lang", lang});
    QCOMPARE(o.code, 1);
    QVERIFY(o.err.isEmpty());
    const QStringList lines = o.out.split('\n', Qt::SkipEmptyParts);
    // Guards the at(0) below, which must not be called on an empty list.
    QVERIFY2(lines.size() > 3, qPrintable(o.out));
    QCOMPARE(lines.at(0), QStringLiteral("ParGen.xml: CAN_ID: error: Knoten falsch"));
    // The number is the row, counted from 1, not the line of the file: both rows stand on one
    // line. The leading "!! " of the language file's text is not printed.
    QVERIFY(lines.contains(QStringLiteral("rpdodef.xml:1: error: Laenge falsch")));
    QVERIFY(lines.contains(QStringLiteral("rpdodef.xml:2: warning: Same Cob-ID as row 1")));

    // Runs again without --lang in the same process: the German texts of the run before must not
    // linger.
    const Outcome english = runInProcess({"--check", dir.path()});
    QVERIFY(english.out.startsWith(
        "ParGen.xml: CAN_ID: error: Error CANopen!! Device ID must be between 1 and 127\n"));

    QFile file(dir.filePath("rpdodef.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), rpdo);
    // Only the two files written above may be there; in particular the check must not create the
    // missing bin folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 2);
}

void TestCommandLine::recover_makes_the_folder_or_nothing() {
    QTemporaryDir dir(QDir::temp().filePath("sw48260 recover \u00e9-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString erased = writeTemp(dir, "erased.bin", QByteArray(2560, char(0xFF)));
    const QString made = dir.filePath("from device");
    // The refused run must leave nothing at this path, because the successful run below uses the
    // same one.
    const Outcome refused = runInProcess({"--recover", made, erased});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.contains("erased memory") && refused.err.contains("not made"), qPrintable(refused.err));
    QVERIFY(!QFileInfo::exists(made));

    // bank.bin of one receive row 0x181 of 8 bytes, built without ParGen.xml.
    const QString bank = writeTemp(dir, "bank.bin", QByteArray::fromHex("0c000000 0f000000 0f000000 810108"));
    const Outcome o = runInProcess({"--recover", made, bank});
    QCOMPARE(o.code, 0);
    QVERIFY2(o.out.contains("configuration made from 1 image"), qPrintable(o.out + o.err));
    // The image's 0x181 comes back in decimal, as 385.
    QCOMPARE(readRpdoFile(QDir(made).filePath("rpdodef.xml")).rows.value(0).cobId, QStringLiteral("385"));
    // The recovered folder gets the bin folder whose absence --check reports as an error.
    QVERIFY(QFileInfo(QDir(made).filePath("bin")).isDir());
    QCOMPARE(runInProcess({"--recover", made, bank}).code, 1); // not an empty folder any more
}

void TestCommandLine::double_dash_ends_the_options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    // Code 1 shows that the folder was really checked: it exists but has no bin folder. Had
    // "-dash" been taken for an option, the code would be 2.
    QTest::newRow("check") << QStringList{"--check", "--", "-dash"} << 1 << "bin: error";
    // The value of --lang may begin with a dash even before the "--".
    QTest::newRow("check, language after the folder")
        << QStringList{"--check", "--lang", "-dash.lng", "--", "-dash"} << 1 << "bin: error";
    QTest::newRow("check without --") << QStringList{"--check", "-dash"} << 2 << "unknown option '-dash'";
    QTest::newRow("import") << QStringList{"--import-pdos", "--", "-dash", "-sheet.eds"} << 1 << "nothing imported";
    QTest::newRow("build") << QStringList{"--build-images", "--", "-dash"} << 7 << "";
    QTest::newRow("print strings") << QStringList{"--print-strings", "--", "-dash.lng"} << 0 << "";
}

void TestCommandLine::double_dash_ends_the_options() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    // The names must be relative to begin with a dash, so the test has to work from inside this
    // folder.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("-dash"));
    QVERIFY(!writeTemp(dir, "-dash.lng", "STR0 = x\n").isEmpty());
    QVERIFY(!writeTemp(dir, "-sheet.eds", "[DeviceInfo]\n[1800sub1]\nDefaultValue=garbage\n").isEmpty());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const Outcome o = runInProcess(args);
    // The current folder belongs to the whole process. It is restored before the comparisons,
    // because a failing QCOMPARE returns at once and would leave later tests in a removed folder.
    QDir::setCurrent(before);
    QCOMPARE(o.code, code);
    QVERIFY2((o.out + o.err).contains(says), qPrintable(o.out + o.err));
}

void TestCommandLine::check_refuses_an_unreadable_folder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString locked = dir.filePath("locked");
    QVERIFY(QDir().mkdir(locked));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    // Where the permissions do not keep this user from reading, the case cannot be set up, so the
    // test restores them and skips.
    if (QDir(locked).isReadable()) {
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("running as root: every folder is readable");
    }
    const Outcome o = runInProcess({"--check", locked});
    // Restored before the comparisons, which return on failure, so that the temporary folder can
    // be removed in either case.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(o.code, 2);
    QVERIFY(o.err.contains("cannot be read"));
}

// Both functions keep a text on one line by spelling out line breaks, carriage returns and tabs.
// The escaped form also doubles backslashes, so it can be turned back; the message form leaves
// them alone to keep paths readable.
void TestCommandLine::escapes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << "Page "
                           << "Page "
                           << "Page ";
    QTest::newRow("line break") << "a\nb"
                                << "a\\nb"
                                << "a\\nb";
    QTest::newRow("carriage return") << "a\r"
                                     << "a\\r"
                                     << "a\\r";
    QTest::newRow("tab") << "\t"
                         << "\\t"
                         << "\\t";
    // A backslash and an n, not a line break. The message form leaves it as it is, so it looks the
    // same there as a real line break would.
    QTest::newRow("backslash before n") << "\\n"
                                        << "\\\\n"
                                        << "\\n";
    QTest::newRow("a Windows path") << "C:\\new\\ParGen.xml: line 1\n"
                                    << "C:\\\\new\\\\ParGen.xml: line 1\\n"
                                    << "C:\\new\\ParGen.xml: line 1\\n";
}

void TestCommandLine::escapes() {
    QFETCH(QString, text);
    // QTEST compares with the column of that name in the current row.
    QTEST(escapeForLine(text), "escaped");
    QTEST(messageOnLine(text), "message");
}

void TestCommandLine::program_runs_without_display() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these gone Qt finds no display to connect to, so the run succeeds only if printing
    // strings needs none.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the e would become part of it.
    const QString path = writeTemp(m_dir, "Umlaut.lng",
                                   "STR0 = Gr\xC3\xB6\xC3\x9F"
                                   "e\nSTR1 =\n");
    const Outcome o = runProgram({"--print-strings", path}, env);
    QCOMPARE(o.code, 0);
    // STR1 has an empty text in the file, so the line is reported and the built-in "Step 1" stays.
    QVERIFY(o.out.startsWith(QString::fromUtf8("0\tGr\u00F6\u00DFe\n1\tStep 1\n")));
    QCOMPARE(o.out.count('\n'), 162 + T::ownTextCount);
    QVERIFY(o.err.contains(QDir::toNativeSeparators(path) + ":2: ignored, empty text"));
}

void TestCommandLine::program_exit_codes() {
    const Outcome help = runProgram({"--help"});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.contains("--print-strings"));

    const Outcome unknown = runProgram({"--frobnicate"});
    QCOMPARE(unknown.code, 2);
    QVERIFY(unknown.err.contains("unknown option '--frobnicate'"));

    const Outcome missing = runProgram({"--build-images", m_dir.filePath("no-such-configuration")});
    QCOMPARE(missing.code, 2);
    QVERIFY(!missing.err.isEmpty());

    const Outcome check = runProgram({"--check", m_dir.filePath("no-such-configuration")});
    QCOMPARE(check.code, 2);
}

// Creates a QCoreApplication only, so the tests themselves need no display, and nothing run in
// process here may depend on a QGuiApplication.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
