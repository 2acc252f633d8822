/*
 * Drives the options dialog through the windows a Configurator builds, covering the language
 * pages, the connection boxes and the check for an update, and the about box on its own. Language
 * files, flags and settings are written into the fixture's folder, start() loads them, and the
 * dialog reads the folder and the state afresh when it is shown. A chosen language is applied to
 * the open windows once confirmed, yet reaches the state and the settings file only through OK.
 * The update checks talk to a local HTTP server.
 */
#include "shell/testing/local_http_server.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tests/shell_fixture.h"
#include "shell/ui/tf_about.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"
#include "shell/ui/tf_new_project.h"
#include "shell/ui/tf_open_conf.h"
#include "shell/ui/tf_soft_options.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// findChild() gives null when no child has the name, so the names passed in must match the object
// names the windows set.
QLabel *label(QWidget *w, const QString &name) {
    return w->findChild<QLabel *>(name);
}
QPushButton *button(QWidget *w, const QString &name) {
    return w->findChild<QPushButton *>(name);
}

// A file translates one text only, STR15, the caption of Btn_New. The button then tells which
// language is loaded: after choosing Italiano it reads "Italiano new".
void addLanguages(ShellFixture &f, const QStringList &stems) {
    for (const QString &stem : stems)
        f.writeFile(QStringLiteral("LANGUAGE/%1.lng").arg(stem), "STR15 = " + stem.toUtf8() + " new\n");
}

// The format is given to save() explicitly, so the ending may be spelt in any case, as in
// "Upper.Bmp". A QVERIFY that fails here returns from this helper only, and the test is still
// marked as failed.
void writeFlag(ShellFixture &f, const QString &name) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(f.path(QStringLiteral("LANGUAGE/") + name), "BMP"));
}

// Collects the texts of the six language slots in slot order, leaving out the hidden ones.
// isHidden() tells whether the slot itself was hidden, whereas isVisible() would also be false
// when only its window or tab is not showing.
QStringList visibleSlots(QWidget *d) {
    QStringList out;
    for (int k = 1; k <= 6; ++k) {
        QLabel *l = label(d, QStringLiteral("L_L%1").arg(k));
        if (!l->isHidden())
            out << l->text();
    }
    return out;
}

} // namespace

// The tests differ mainly in the language files they lay down before start(). Those that run the
// dialog modally, from Btn_Opz, put their steps into handleNextModal(); the others show it
// directly and can check it line by line.
class TestSoftOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looks_and_shows_saved_language();
    void seven_languages_make_two_pages();
    void six_languages_make_one_page();
    void no_languages_show_no_slot();
    void flags_fall_back_to_default_then_none();
    void confirmed_language_changes_every_window_cancel_keeps_saved();
    void confirmed_language_and_ok_is_saved_at_once();
    void answering_no_changes_nothing();
    void upper_case_ending_is_chosen_and_kept_across_starts();
    void counter_keeps_page_after_change();
    void connection_boxes_data();
    void connection_boxes();
    void check_button_shows_result_data();
    void check_button_shows_result();
    void check_takes_no_input_until_answered();
    void long_language_names_are_elided();
    void about_box();
};

// The saved language must be named in the dialog on first showing, and the language tab must be in
// front. The label for the update result stays hidden, since no check has been made.
void TestSoftOptions::looks_and_shows_saved_language() {
    ShellFixture f;
    addLanguages(f, {QStringLiteral("English"), QStringLiteral("Italiano")});
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    QCOMPARE(d->size(), QSize(509, 373));
    QCOMPARE(d->windowTitle(), QStringLiteral("Software Options"));
    d->show();
    QCOMPARE(label(d, QStringLiteral("L_Sel_Lang"))->text(), QStringLiteral("Selected Language : Italiano"));
    auto *pages = d->findChild<QTabWidget *>(QStringLiteral("PC_Options"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TS_Language"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Connection Options"));
    QVERIFY(label(d, QStringLiteral("LL_Check_Update"))->isHidden());
}

// Seven languages against six slots give one full page and one with a single entry.
void TestSoftOptions::seven_languages_make_two_pages() {
    ShellFixture f;
    addLanguages(f, {"Greek", "Dansk", "english", "Francais", "Italiano", "Catala", "Bosanski"});
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    // "english" stands between "Dansk" and "Francais", so the sorting ignores case; by character
    // code it would come last, after "Italiano".
    QCOMPARE(visibleSlots(d), QStringList({"Bosanski", "Catala", "Dansk", "english", "Francais", "Greek"}));
    QCOMPARE(label(d, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 2"));
    QVERIFY(button(d, "Btn_Prev")->isHidden());
    QVERIFY(!button(d, "Btn_Next")->isHidden());
    // Slot 4 heads the right-hand column, level with slot 1.
    QCOMPARE(label(d, "L_L4")->y(), label(d, "L_L1")->y());
    QVERIFY(label(d, "L_L4")->x() > label(d, "L_L3")->x());

    // The seventh language moves into slot 1, and the other five slots are hidden instead of
    // keeping the names of page 1.
    QTest::mouseClick(button(d, "Btn_Next"), Qt::LeftButton);
    QCOMPARE(visibleSlots(d), QStringList{"Italiano"});
    QCOMPARE(label(d, "L_Page_Lang")->text(), QStringLiteral("Page 2 / 2"));
    QVERIFY(!button(d, "Btn_Prev")->isHidden());
    QVERIFY(button(d, "Btn_Next")->isHidden());
    QTest::mouseClick(button(d, "Btn_Prev"), Qt::LeftButton);
    QCOMPARE(label(d, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 2"));
}

// The limit case: six languages fill the page exactly and must not open an empty second one.
void TestSoftOptions::six_languages_make_one_page() {
    ShellFixture f;
    addLanguages(f, {"A", "B", "C", "D", "E", "F"});
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    QCOMPARE(visibleSlots(d).size(), 6);
    QCOMPARE(label(d, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 1"));
    QVERIFY(button(d, "Btn_Prev")->isHidden());
    QVERIFY(button(d, "Btn_Next")->isHidden());
}

// With no language files the counter reads "Page 1 / 0". The click goes to the hidden slot 1,
// which stands for no language, so no question may follow.
void TestSoftOptions::no_languages_show_no_slot() {
    ShellFixture f;
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    QVERIFY(visibleSlots(d).isEmpty());
    QCOMPARE(label(d, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 0"));
    QTest::mouseClick(label(d, "L_L1"), Qt::LeftButton);
    QVERIFY(f.messages.boxes.isEmpty());
}

// Deutsch gets no flag of its own, English does. Without flag files the picture is hidden and the
// name stays; once DefaultFlag.bmp exists, Deutsch shows that one.
void TestSoftOptions::flags_fall_back_to_default_then_none() {
    ShellFixture f;
    addLanguages(f, {"Deutsch", "English"});
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    QVERIFY(label(d, "I_L1")->isHidden());
    QVERIFY(!label(d, "L_L1")->isHidden());
    // Hidden and shown again because the flag files are looked for on showing; they are written in
    // between.
    d->hide();
    writeFlag(f, QStringLiteral("DefaultFlag.bmp"));
    writeFlag(f, QStringLiteral("English.bmp"));
    d->show();
    QVERIFY(!label(d, "I_L1")->isHidden());
    QVERIFY(!label(d, "I_L1")->pixmap().isNull());
    QVERIFY(!label(d, "I_L2")->isHidden());
}

// Separates what is displayed from what is saved. Confirming a language translates the open
// windows at once and Cancel does not turn them back, but the state stays at English, no settings
// file is written, and the next showing names English again.
void TestSoftOptions::confirmed_language_changes_every_window_cancel_keeps_saved() {
    ShellFixture f;
    // The bytes C2 B6 are the UTF-8 form of the mark that the program replaces with a value:
    // "Lingua scelta: " plus the mark becomes "Lingua scelta: Italiano".
    f.writeFile(QStringLiteral("LANGUAGE/Italiano.lng"),
                "STR15 = Nuova Configurazione\nSTR25 = Crea\nSTR33 = Apri\n"
                "STR38 = Opzioni\nSTR40 = Lingua\nSTR42 = Lingua scelta: \xC2\xB6\n");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFFabrikoreFirmWare *w = c.mainWindow();
    // The steps are set up before the click, which does not return until the dialog has closed.
    handleNextModal([&](QDialog *d) {
        QTest::mouseClick(label(d, "L_L1"), Qt::LeftButton);
        QCOMPARE(label(d, "L_Sel_Lang")->text(), QStringLiteral("Lingua scelta: Italiano"));
        // The file has no texts for the counter, and a text missing from a language keeps its
        // earlier words.
        QCOMPARE(label(d, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 1"));
        QTest::mouseClick(button(d, "Btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(button(w, "Btn_Opz"), Qt::LeftButton);
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(f.messages.boxes.first().icon, MessageService::Icon::Question);
    QCOMPARE(f.messages.boxes.first().buttons, MessageService::Buttons::YesNo);
    QCOMPARE(f.messages.boxes.first().text,
             QStringLiteral("Do you want to change the Language from English to Italiano?"));
    QCOMPARE(button(w, "Btn_New")->text(), QStringLiteral("Nuova Configurazione"));
    QCOMPARE(c.windows().FNew_Project->windowTitle(), QStringLiteral("Crea"));
    QCOMPARE(c.windows().FOpenConf->windowTitle(), QStringLiteral("Apri"));
    QCOMPARE(c.windows().FSoftOptions->windowTitle(), QStringLiteral("Opzioni"));
    QCOMPARE(c.windows().FSoftOptions->findChild<QTabWidget *>()->tabText(0), QStringLiteral("Lingua"));
    // The caption and the box's lines are not language texts of Set_Lang.
    QCOMPARE(w->windowTitle(), QStringLiteral("Vexlor - Configurator SW48260 - CANopen / Ethernet "));
    QCOMPARE(label(w, "L_Name_Conf")->text(), QStringLiteral("None Configuration Opened "));
    QCOMPARE(f.state.Language_Name, QStringLiteral("English"));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("Fabrikor.xml"))));

    // The next showing starts from the saved language.
    c.windows().FSoftOptions->show();
    QCOMPARE(label(c.windows().FSoftOptions, "L_Sel_Lang")->text(), QStringLiteral("Lingua scelta: English"));
    c.windows().FSoftOptions->hide();
    // Closing the main window writes the settings, and they must carry the saved language and not
    // the one on display.
    w->close();
    QVERIFY(f.settingsFile().contains("<language>English</language>"));
}

// Here OK follows the confirmed choice. The settings are read while the main window is still open,
// so they cannot come from the save on closing.
void TestSoftOptions::confirmed_language_and_ok_is_saved_at_once() {
    ShellFixture f;
    addLanguages(f, {"English", "Italiano"});
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    handleNextModal([&](QDialog *d) {
        // Clicks the flag of slot 2 if it is showing and its name otherwise. This test writes no
        // flag files, so it is the name that gets clicked.
        QTest::mouseClick(label(d, "I_L2") && !label(d, "I_L2")->isHidden() ? label(d, "I_L2")
                                                                            : label(d, "L_L2"),
                          Qt::LeftButton);
        QTest::mouseClick(button(d, "Btn_OK"), Qt::LeftButton);
    });
    QTest::mouseClick(button(c.mainWindow(), "Btn_Opz"), Qt::LeftButton);
    QCOMPARE(f.state.Language_Name, QStringLiteral("Italiano"));
    QCOMPARE(button(c.mainWindow(), "Btn_New")->text(), QStringLiteral("Italiano new"));
    QVERIFY(f.settingsFile().contains("<language>Italiano</language>"));
}

// Files copied from Windows keep their endings in any case.
void TestSoftOptions::upper_case_ending_is_chosen_and_kept_across_starts() {
    ShellFixture f;
    // The ending is cut off whatever its case, so the language is called "Upper" in the slot and
    // in the settings, and has to be found again from that name at the next start.
    f.writeFile(QStringLiteral("LANGUAGE/Upper.LNG"), "STR15 = Upper new\n");
    writeFlag(f, QStringLiteral("Upper.Bmp"));
    f.start();
    {
        // The block destroys this Configurator before the state it was built on is replaced below.
        Configurator c(f.state, kPlaceholder, f.services());
        handleNextModal([&](QDialog *d) {
            QCOMPARE(label(d, "L_L1")->text(), QStringLiteral("Upper"));
            QVERIFY(!label(d, "I_L1")->isHidden());
            QTest::mouseClick(label(d, "L_L1"), Qt::LeftButton);
            QTest::mouseClick(button(d, "Btn_OK"), Qt::LeftButton);
        });
        QTest::mouseClick(button(c.mainWindow(), "Btn_Opz"), Qt::LeftButton);
        QCOMPARE(button(c.mainWindow(), "Btn_New")->text(), QStringLiteral("Upper new"));
        c.mainWindow()->close();
    }
    QVERIFY(f.settingsFile().contains("<language>Upper</language>"));

    // The next start.
    f.state = AppState{};
    f.start();
    QCOMPARE(f.state.Language_Name, QStringLiteral("Upper"));
    Configurator again(f.state, kPlaceholder, f.services());
    QCOMPARE(button(again.mainWindow(), "Btn_New")->text(), QStringLiteral("Upper new"));
}

// A refused question must leave texts and selection alone, and an OK pressed afterwards must not
// store the refused language.
void TestSoftOptions::answering_no_changes_nothing() {
    ShellFixture f;
    addLanguages(f, {"Deutsch", "Italiano"});
    f.start();
    f.messages.answer = MessageService::Answer::No;
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    QTest::mouseClick(label(d, "L_L2"), Qt::LeftButton);
    QCOMPARE(f.messages.boxes.size(), 1);
    QCOMPARE(button(c.mainWindow(), "Btn_New")->text(), QStringLiteral("New Configuration"));
    QCOMPARE(label(d, "L_Sel_Lang")->text(), QStringLiteral("Selected Language : English"));
    QTest::mouseClick(button(d, "Btn_OK"), Qt::LeftButton);
    QCOMPARE(f.state.Language_Name, QStringLiteral("English"));
}

// Choosing a language translates the dialog while page 2 is open, and that must not throw the user
// back to page 1.
void TestSoftOptions::counter_keeps_page_after_change() {
    ShellFixture f;
    addLanguages(f, {"A", "B", "C", "D", "E", "F", "G"});
    // Replaces the G.lng just written. STR44 takes page and count, giving "2 von 2", and the
    // result goes into the mark of STR43: "Seite 2 von 2".
    f.writeFile(QStringLiteral("LANGUAGE/G.lng"), "STR43 = Seite \xC2\xB6\nSTR44 = \xC2\xB6 von \xC2\xB6\n");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    QTest::mouseClick(button(d, "Btn_Next"), Qt::LeftButton);
    // On page 2 slot 1 is the seventh language, G.
    QTest::mouseClick(label(d, "L_L1"), Qt::LeftButton);
    QCOMPARE(label(d, "L_Page_Lang")->text(), QStringLiteral("Seite 2 von 2"));
    QCOMPARE(label(d, "L_Sel_Lang")->text(), QStringLiteral("Selected Language : G"));
}

// The update box can be used when internet is on, and the check button when both are on. The last
// row keeps a ticked update box that is disabled.
void TestSoftOptions::connection_boxes_data() {
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<bool>("checkEnabled");
    QTest::newRow("both off") << false << false << false << false;
    QTest::newRow("internet only") << true << false << true << false;
    QTest::newRow("both on") << true << true << true << true;
    QTest::newRow("update kept while internet off") << false << true << false << false;
}

// The flags go straight into the state, from which the dialog sets its boxes on showing.
void TestSoftOptions::connection_boxes() {
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, updateEnabled);
    QFETCH(bool, checkEnabled);
    ShellFixture f;
    f.start();
    f.state.Enable_Internet = internet;
    f.state.Enable_Update = update;
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    auto *cbUpdate = d->findChild<QCheckBox *>(QStringLiteral("CB_Update"));
    QCOMPARE(d->findChild<QCheckBox *>(QStringLiteral("CB_En_Con"))->isChecked(), internet);
    QCOMPARE(cbUpdate->isChecked(), update);
    QCOMPARE(cbUpdate->isEnabled(), updateEnabled);
    QCOMPARE(button(d, "Btn_Check_Update")->isEnabled(), checkEnabled);
    // OK stores the disabled box's tick as it stands.
    QTest::mouseClick(button(d, "Btn_OK"), Qt::LeftButton);
    QCOMPARE(f.state.Enable_Update, update);
}

// The program's own version is 2.102, as the about box shows, so 2.103 is newer and 2.102 is not.
// A 404 reads like "no update" to the user and raises no error box.
void TestSoftOptions::check_button_shows_result_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("link");
    QTest::newRow("newer") << 200 << QByteArray("VER. 2.103")
                           << "New Version Available. Click Here for more Details" << true;
    QTest::newRow("same") << 200 << QByteArray("VER. 2.102") << "No Update Available" << false;
    QTest::newRow("404") << 404 << QByteArray("Not here") << "No Update Available" << false;
}

// Presses the check button against a local server that gives the row's answer, then looks at the
// result label, its format and the number of requests.
void TestSoftOptions::check_button_shows_result() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(bool, link);
    LocalHttpServer server;
    server.reply(status, body);
    ShellFixture f;
    f.start();
    f.state.Enable_Internet = true;
    f.state.Enable_Update = true;
    Configurator c(f.state, WebHost(server.base()), f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    QTest::mouseClick(button(d, "Btn_Check_Update"), Qt::LeftButton);
    QLabel *result = label(d, "LL_Check_Update");
    QVERIFY(!result->isHidden());
    QVERIFY2(result->text().contains(text), qPrintable(result->text()));
    // Rich text is for the clickable result only; the other results are plain.
    QCOMPARE(result->textFormat() == Qt::RichText, link);
    QVERIFY(f.messages.boxes.isEmpty());
    QCOMPARE(server.requests.size(), 1);
    if (link) {
        // Emitted with an empty address, so the page opened has to come from the WebHost and not
        // from the link's own text.
        Q_EMIT result->linkActivated(QString());
        QCOMPARE(f.urls.urls, QList<QUrl>{WebHost(server.base()).downloadPage()});
    }
    // A result belongs to one showing of the dialog and must be gone at the next.
    d->hide();
    d->show();
    QVERIFY(result->isHidden());
}

// While the check waits for its answer, user input on either window must have no effect. The
// handler presses the check button, a timer inside that wait tries the forbidden input, and after
// the answer an ordinary OK must work again.
void TestSoftOptions::check_takes_no_input_until_answered() {
    // Turns a logged warning that contains "Recursive" into a failure of the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Recursive")));
    LocalHttpServer server;
    server.reply(200, "VER. 2.103");
    // Holds the answer back so that the 5 ms poll below finds the dialog still waiting.
    server.answerAfter(1000);
    ShellFixture f;
    f.start();
    f.state.Enable_Internet = true;
    f.state.Enable_Update = true;
    Configurator c(f.state, WebHost(server.base()), f.services());
    QWidget *w = c.mainWindow();
    w->show();

    // The handler fills these in and the checks follow after the click returns, because a failing
    // QVERIFY inside the lambda would end the lambda and not the test.
    bool triedDuringCheck = false;
    bool stillOpen = false;
    bool answered = false;
    QByteArray settingsBeforeOk;
    handleNextModal(
        [&](QDialog *d) {
            // Once the request is out, and long before its answer, try everything a user could.
            auto *poll = new QTimer(d);
            poll->setInterval(5);
            connect(poll, &QTimer::timeout, d, [&, poll, d] {
                // The server's list stays empty until the request has arrived, so the attempts
                // start only when the wait is certain to have begun.
                if (server.requests.isEmpty())
                    return;
                // Stopped first, as the clicks below may let the timer fire again and repeat the
                // attempts.
                poll->stop();
                triedDuringCheck = true;
                // setChecked() is a direct call and not user input, so it takes effect even during
                // the wait. It leaves an unsaved change that an OK getting through would write to
                // the settings.
                d->findChild<QCheckBox *>(QStringLiteral("CB_Update"))->setChecked(false);
                QTest::mouseClick(button(d, "Btn_OK"), Qt::LeftButton);
                QTest::keyClick(d, Qt::Key_Escape);
                QTest::mouseClick(button(w, "Btn_Opz"), Qt::LeftButton);
                QTest::mouseClick(button(w, "Btn_Close"), Qt::LeftButton);
                stillOpen = d->isVisible() && w->isVisible() && label(d, "LL_Check_Update")->isHidden();
            });
            poll->start();
            QTest::mouseClick(button(d, "Btn_Check_Update"), Qt::LeftButton);
            // The click on the check button returns after the answer is in, so the result must be
            // showing by now.
            answered = !label(d, "LL_Check_Update")->isHidden() && d->isVisible();
            // Read before the OK that counts, to tell a save made by that OK from one made during
            // the wait.
            settingsBeforeOk = f.settingsFile();
            QTest::mouseClick(button(d, "Btn_OK"), Qt::LeftButton);
        },
        QDialog::Rejected);
    QTest::mouseClick(button(w, "Btn_Opz"), Qt::LeftButton);

    QVERIFY(triedDuringCheck);
    QVERIFY(stillOpen);
    QVERIFY(answered);
    QCOMPARE(server.requests.size(), 1);
    // Nothing was committed by the OK pressed during the wait; the OK after it wrote at once.
    QVERIFY(!settingsBeforeOk.contains("<enable_update>0</enable_update>"));
    QCOMPARE(f.state.Enable_Update, false);
    QVERIFY2(f.settingsFile().contains("<enable_update>0</enable_update>"), f.settingsFile().constData());
    QVERIFY(w->isVisible());
}

// The long name is used three ways: as a saved language, as a slot and in the question. The first
// two have to fit their space, the question must give it whole.
void TestSoftOptions::long_language_names_are_elided() {
    ShellFixture f;
    const QString longName = QStringLiteral("Plattdeutsch aus dem Oldenburger Münsterland und umzu");
    addLanguages(f, {"Deutsch", longName});
    f.writeFile(QStringLiteral("Fabrikor.xml"), "<Conf_Settings><lastlang><language>" + longName.toUtf8() +
                                                    "</language></lastlang></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFSoftOptions *d = c.windows().FSoftOptions;
    d->show();
    const QChar ellipsis(0x2026);
    QLabel *shortSlot = label(d, "L_L1");
    QCOMPARE(shortSlot->text(), QStringLiteral("Deutsch"));
    QVERIFY(shortSlot->toolTip().isEmpty());
    QLabel *longSlot = label(d, "L_L2");
    // Equal to the slot with the short name, so the long text has not widened its label.
    QCOMPARE(longSlot->size(), shortSlot->size());
    QVERIFY2(longSlot->text().endsWith(ellipsis), qPrintable(longSlot->text()));
    // Without the ellipsis the slot must show the plain beginning of the name, not a part from the
    // middle or the end.
    QVERIFY(longName.startsWith(longSlot->text().chopped(1)));
    QVERIFY(longSlot->fontMetrics().horizontalAdvance(longSlot->text()) <= longSlot->width());
    QVERIFY2(longSlot->toolTip().contains(longName), qPrintable(longSlot->toolTip()));
    // The line naming the language in use stays inside the page as well.
    QLabel *selected = label(d, "L_Sel_Lang");
    // mapTo() gives the label's right edge in the dialog's coordinates, whatever page or frame it
    // sits in.
    QVERIFY(selected->mapTo(d, QPoint(selected->width(), 0)).x() <= d->width());
    // Choosing the shortened slot chooses the whole name.
    QTest::mouseClick(longSlot, Qt::LeftButton);
    // The slot's shortened text must not be taken for the language's name: no file is called that.
    QVERIFY(f.messages.texts().first().contains(longName));
}

// TFAbout needs just a host and two services, so this test does without fixture and Configurator.
// The recording opener notes addresses instead of starting a browser.
void TestSoftOptions::about_box() {
    RecordingMessageService messages;
    RecordingUrlOpener urls;
    const WebHost host(QStringLiteral("http://127.0.0.1:9"));
    TFAbout about(host, {messages, urls});
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
    QCOMPARE(about.size(), QSize(406, 148));
    QCOMPARE(label(&about, "Label1")->text(), QStringLiteral("Software Fabrikor "));
    QVERIFY(label(&about, "Label1")->font().bold());
    QCOMPARE(label(&about, "Label2")->text(), QStringLiteral("CANopen / Ethernet - Converter"));
    // The line is made of two labels, caption and value, so their texts are joined before
    // comparing; the version and document lines below work the same way.
    QCOMPARE(label(&about, "Label6")->text() + label(&about, "Label9")->text(),
             QStringLiteral("Software Code : SW48260"));
    QCOMPARE(label(&about, "Label3")->text() + label(&about, "Label10")->text(),
             QStringLiteral("Version :2.102"));
    QCOMPARE(label(&about, "Label8")->text() + label(&about, "Label12")->text(),
             QStringLiteral("Document Code :VE48260"));
    QCOMPARE(label(&about, "Image2")->size(), QSize(81, 81));
    QTest::mouseClick(label(&about, "Label4"), Qt::LeftButton);
    QTest::mouseClick(label(&about, "Image2"), Qt::LeftButton);
    // Two entries: the text label and the picture both lead to the home page.
    QCOMPARE(urls.urls, QList<QUrl>({host.homePage(), host.homePage()}));
    QTest::mouseClick(button(&about, "LbButton1"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(TestSoftOptions)
#include "tst_soft_options.moc"
