// "Commissioning report…" in the main window: offered only with a configuration open, asks for the
// file, writes it and opens it; a report that could not be written is said and opened nowhere.
#include "shell/ui/tests/shell_fixture.h"

#include "lang/lang_ids.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"

#include <QPushButton>
#include <QTest>

// Each test sets its own fixture up, so the slots do not depend on each other's files.
class TestMainWindowReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offered_only_with_a_configuration();
    void report_is_written_and_opened_data();
    void report_is_written_and_opened();
};

namespace {

void openLine5(ShellFixture &f) {
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/Line 5/bin"))));
    f.writeFile(QStringLiteral("PROJECTS/Line 5/rpdodef.xml"),
                R"(<rpdodef><row COB-ID="385" Dimension="8" TimeOut="100" Mnemonic="Press"/></rpdodef>)");
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastproj><projectname>Line 5</projectname></lastproj></Conf_Settings>");
}

} // namespace

void TestMainWindowReport::offered_only_with_a_configuration() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // The window must be shown, because isVisible() is false for any child of a hidden window.
    c.mainWindow()->show();
    auto *button = c.mainWindow()->findChild<QPushButton *>(QStringLiteral("Btn_Report"));
    QVERIFY(button);
    QVERIFY(!button->isVisible());

    // A second fixture with its own folder and state gives the opposite case, and the first
    // Configurator is still alive beside it.
    ShellFixture open;
    openLine5(open);
    open.start();
    Configurator d(open.state, kPlaceholder, open.services());
    d.mainWindow()->show();
    button = d.mainWindow()->findChild<QPushButton *>(QStringLiteral("Btn_Report"));
    QVERIFY(button->isVisible());
    // Blanks around the caption are ignored; only the text itself must match.
    QCOMPARE(button->text().trimmed(), open.state.ownTexts.value(T::reportAction));
}

void TestMainWindowReport::report_is_written_and_opened_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("written");
    QTest::newRow("PDF") << "Line 5.pdf" << true;
    QTest::newRow("HTML") << "Line 5.html" << true;
    // The folder "gone" is never created, so writing the file must fail.
    QTest::newRow("a folder that is not there") << "gone/Line 5.pdf" << false;
}

void TestMainWindowReport::report_is_written_and_opened() {
    QFETCH(QString, file);
    QFETCH(bool, written);
    ShellFixture f;
    openLine5(f);
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // This is the answer to the file question and has to be set before the click.
    f.inputs.saveName = f.path(file);
    click(c.mainWindow(), "Btn_Report");
    // value(0) yields an empty string if nothing was asked, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(f.inputs.filters.value(0), QStringLiteral("Commissioning reports (*.pdf *.html)"));
    // The suggestion is the PDF in the configuration's own folder, whichever file the row then
    // chooses.
    QCOMPARE(f.inputs.suggestions.value(0), f.path(QStringLiteral("PROJECTS/Line 5/Line 5.pdf")));
    QCOMPARE(QFile::exists(f.path(file)), written);
    if (written) {
        QCOMPARE(f.urls.urls, QList<QUrl>{QUrl::fromLocalFile(f.path(file))});
        QVERIFY(f.messages.boxes.isEmpty());
    } else {
        QVERIFY(f.urls.urls.isEmpty());
        QCOMPARE(f.messages.boxes.size(), 1);
        // Only the fixed beginning is compared; the text after the colon is printed if the check
        // fails.
        QVERIFY2(f.messages.boxes.first().text.startsWith(
                     QStringLiteral("The commissioning report could not be written: ")),
                 qPrintable(f.messages.boxes.first().text));
    }
    // Built in memory: the configuration's bin folder stays empty.
    QVERIFY(QDir(f.path(QStringLiteral("PROJECTS/Line 5/bin"))).isEmpty());
}

// The class is declared in a source file, so the moc output included below is needed for its
// meta-object.
QTEST_MAIN(TestMainWindowReport)
#include "tst_main_window_report.moc"
