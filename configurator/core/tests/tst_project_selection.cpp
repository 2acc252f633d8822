/*
 * Checks that the file paths follow from Project_Dir and that the device type is read through one
 * of them. The table-driven test takes the whole way: it sets the folder, derives the paths,
 * writes a ParGen.xml with one changed value and reads that value back.
 */
#include "core/project_selection.h"
#include "project/pargen_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestProjectSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void set_files_joins_project_dir();
    void set_files_without_configuration();
    void select_type_data();
    void select_type();
};

void TestProjectSelection::set_files_joins_project_dir() {
    AppState s;
    // This folder need not exist, since Set_Files only joins text.
    s.Project_Dir = QDir::cleanPath(QDir::tempPath() + "/PROJECTS/Line 4");
    Set_Files(s);
    QCOMPARE(s.File_ParGen, s.Project_Dir + "/ParGen.xml");
    QCOMPARE(s.File_RPDO, s.Project_Dir + "/rpdodef.xml");
    QCOMPARE(s.File_TPDO, s.Project_Dir + "/Transmit_Pdo.xml");
    QVERIFY(!s.File_ParGen.contains(QLatin1Char('\\')));
}

void TestProjectSelection::set_files_without_configuration() {
    AppState s;
    // A path left from an earlier configuration has to be cleared, not kept.
    s.File_ParGen = "stale";
    Set_Files(s);
    QVERIFY(s.File_ParGen.isEmpty());
    QVERIFY(s.File_RPDO.isEmpty());
    QVERIFY(s.File_TPDO.isEmpty());
    QCOMPARE(Select_Type_260(s), 0);
}

void TestProjectSelection::select_type_data() {
    QTest::addColumn<QString>("deviceType"); // empty: ParGen.xml is not written
    QTest::addColumn<int>("expected");
    QTest::newRow("no ParGen.xml") << QString() << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("0x1 (hex integer text)") << "0x1" << 1;
    QTest::newRow("$1") << "$1" << 1;
    QTest::newRow("leading blank") << " 1" << 1;
    // A blank is accepted before the number but not after it, so " 1" gives 1 and "1 " gives 0.
    QTest::newRow("trailing blank") << "1 " << 0;
    QTest::newRow("not a number") << "abc" << 0;
}

void TestProjectSelection::select_type() {
    QFETCH(QString, deviceType);
    QFETCH(int, expected);
    QTemporaryDir dir;
    AppState s;
    s.Project_Dir = dir.path();
    // Has to come before the write, which takes its path from File_ParGen.
    Set_Files(s);
    if (!deviceType.isEmpty()) {
        ParGenValues v = ParGenValues::defaults();
        v.set(ParGen::Device_Type, deviceType);
        QVERIFY(writeParGen(s.File_ParGen, v));
    }
    QCOMPARE(Select_Type_260(s), expected);
}

QTEST_GUILESS_MAIN(TestProjectSelection)
#include "tst_project_selection.moc"
