// "Compare with..." in Open Configuration: the chosen configuration against a file the user picks,
// with the differences that --diff prints, in a message box.
#include "shell/ui/tests/shell_fixture.h"
#include "shell/ui/tf_open_conf.h"

#include "lang/lang_ids.h"

#include <QAction>

namespace {

// Only the CAN_ID varies between the files made here. "37" against "45" therefore gives exactly
// one differing setting, which the "1 difference" fragment counts on.
QByteArray parGen(const char *canId) {
    return QByteArray("<GeneralParameter><Device_Type>1</Device_Type><CAN_ID>") + canId +
           "</CAN_ID></GeneralParameter><!--SW_VERSION = 2.102-->";
}

} // namespace

class TestOpenConfCompare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compares_the_chosen_configuration_data();
    void compares_the_chosen_configuration();
};

// The fragments in says are searched for one by one, so the text between them is left unchecked.
// An icon of -1 means that no box may appear.
void TestOpenConfCompare::compares_the_chosen_configuration_data() {
    QTest::addColumn<QString>("picked"); // relative to the program folder; empty: the user cancels
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("another configuration, by one of its files")
        << "PROJECTS/Line 8/ParGen.xml" << int(MessageService::Icon::Information)
        << QStringList{"Line 7 compared with ", "Line 8:\n\nCAN_ID: 37 -> 45 (Knoten-ID)\n",
                       "\n1 difference"};
    QTest::newRow("the same configuration")
        << "PROJECTS/Line 7" << int(MessageService::Icon::Information) << QStringList{"\n\nsame"};
    QTest::newRow("a file that is no image")
        << "notes.bin" << int(MessageService::Icon::Error)
        << QStringList{"Line 7 and ", " cannot be compared:\n\ncannot read B: ", "not a configuration image"};
    QTest::newRow("cancelled") << "" << -1 << QStringList{};
}

void TestOpenConfCompare::compares_the_chosen_configuration() {
    QFETCH(QString, picked);
    QFETCH(int, icon);
    QFETCH(QStringList, says);
    ShellFixture f;
    f.start();
    f.writeFile(QStringLiteral("PROJECTS/Line 7/ParGen.xml"), parGen("37"));
    f.writeFile(QStringLiteral("PROJECTS/Line 8/ParGen.xml"), parGen("45"));
    f.writeFile(QStringLiteral("notes.bin"), "not an image");
    // The labels are the editors', in the user's language.
    f.state.SL_Lang[L::parGenDeviceID] = QStringLiteral("Knoten-ID");
    // An empty row must reach the dialog as an empty name. It bypasses f.path, which would place
    // it under the program folder.
    f.inputs.fileName = picked.isEmpty() ? QString() : f.path(picked);

    TFOpenConf d(f.state, f.services());
    d.show();
    QCOMPARE(d.Name_Conf, QStringLiteral("Line 7"));
    auto *compare = d.findChild<QAction *>(QStringLiteral("A_Compare"));
    QVERIFY(compare);
    QCOMPARE(compare->text(), f.state.ownTexts.value(T::openConfCompare));
    compare->trigger();

    // The file question is asked exactly once, under the action's own caption, and the cancelled
    // row expects it too.
    QCOMPARE(f.inputs.questions, QStringList{compare->text()});
    QVERIFY2(f.inputs.filters.value(0).contains("*.bin"), qPrintable(f.inputs.filters.value(0)));
    // A cancelled pick has to end silently, with neither a result nor an error.
    if (icon < 0) {
        QVERIFY(f.messages.boxes.isEmpty());
        return;
    }
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(int(f.messages.boxes.first().icon), icon);
    for (const QString &part : says)
        QVERIFY2(f.messages.boxes.first().text.contains(part), qPrintable(f.messages.boxes.first().text));
}

QTEST_MAIN(TestOpenConfCompare)
#include "tst_open_conf_compare.moc"
