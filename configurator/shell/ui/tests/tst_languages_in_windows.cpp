/*
 * Opens the configurator's real windows in the shipped languages and checks that their texts
 * change, fit and return to English. Each test copies the built LANGUAGE folder into a fresh
 * ShellFixture, calls start() and only then creates the Configurator. That order matters, because
 * start-up settles the language from the settings file and the windows are built over the
 * resulting state. Expected texts come from tableOf(), which loads the language file apart from
 * the windows, and wholeText() lets a shortened caption be compared with its full text.
 */
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "lang/default_lang.h"
#include "lang/lang_file.h"
#include "lang/init_lang.h"
#include "lang/lang_ids.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tests/shell_fixture.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"
#include "shell/ui/tf_new_project.h"
#include "shell/ui/tf_open_conf.h"
#include "shell/ui/tf_soft_options.h"
#include "update/ui/tf_boot_ser.h"
#include "update/ui/tf_boot_tcp.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTest>

// The shipped languages in the real windows: chosen on the language page, and fitting.
class TestLanguagesInWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switching_on_the_language_page_changes_the_main_window_and_back();
    void every_window_fits_in_every_language_data();
    void every_window_fits_in_every_language();
    void qt_own_texts_follow_the_language();
    void update_step_buttons_take_their_whole_caption_data();
    void update_step_buttons_take_their_whole_caption();
};

namespace {

// English is left out because its texts are built in; the tests add it themselves, first or last.
// The list of offered languages in the first test has to be kept in step with this one.
const QStringList kShipped = {"French", "German", "Italian", "Spanish"};

// The LANGUAGE folder that building SW48260 writes beside it, as a new user's first start sees it.
bool copyShippedFolder(const ShellFixture &f) {
    // An unset variable makes this a path relative to the working directory.
    const QDir shipped(QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(QStringLiteral("LANGUAGE")));
    const QStringList names = shipped.entryList(QDir::Files);
    // An empty or absent folder counts as failure, so a test stops here instead of going on
    // without language files.
    if (names.isEmpty() || !QDir().mkpath(f.path(QStringLiteral("LANGUAGE"))))
        return false;
    // QFile::copy does not overwrite, so the fixture must not hold these files yet.
    for (const QString &name : names)
        if (!QFile::copy(shipped.filePath(name), f.path(QStringLiteral("LANGUAGE/") + name)))
            return false;
    return true;
}

// The table is full of default texts before the file is loaded over it, so every entry has an
// index to compare at even if the file is short.
QStringList tableOf(const ShellFixture &f, const QString &language) {
    QStringList table = defaultLangTexts();
    Load_Lang_File(table, L::Lang_Count, f.path(QStringLiteral("LANGUAGE/%1.lng").arg(language)));
    return table;
}

// The text a control means to show: an elided caption carries the whole of it as its tip.
QString wholeText(const QString &shown, const QWidget *w) {
    // The character is the single ellipsis "…". For a shown "Set comm…" with the tip "Set
    // communication", chopped(1) leaves "Set comm", the tip begins with it, and the tip is
    // returned. A tip that says something else leaves the shown text as the answer.
    const bool elided = shown.endsWith(QChar(0x2026)) && w->toolTip() != shown &&
                        w->toolTip().startsWith(shown.chopped(1));
    return elided ? w->toolTip() : shown;
}

QLabel *labelIn(QWidget *w, const QString &name) {
    return w->findChild<QLabel *>(name);
}

} // namespace

void TestLanguagesInWindows::switching_on_the_language_page_changes_the_main_window_and_back() {
    ShellFixture f;
    QVERIFY(copyShippedFolder(f));
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFFabrikoreFirmWare *w = c.mainWindow();
    const QStringList english = defaultLangTexts();
    // Ties a button's object name to the index of its text in the language table. Each entry
    // picked must differ from English in every shipped language, as the loop below checks.
    const struct {
        const char *name;
        int entry;
    } captions[] = {{"Btn_New", L::mainNew},
                    {"Btn_Prm_Gen", L::mainSetCommunication},
                    {"Btn_Receive_PDO", L::mainSetReceivePDO},
                    {"Btn_CreateBin", L::mainUpdateDevice}};
    // One run of the program goes through all the languages, with English last, so the final turn
    // proves the way back from a translated state.
    for (const QString &language : kShipped + QStringList{QStringLiteral("English")}) {
        QStringList offered;
        // Armed before the click that opens the dialog, because that click returns only once the
        // dialog is closed. The captured locals are still alive then.
        handleNextModal([&](QDialog *d) {
            // There are six places for five languages; a hidden place is passed over.
            for (int k = 1; k <= 6; ++k) {
                QLabel *name = labelIn(d, QStringLiteral("L_L%1").arg(k));
                QLabel *flag = labelIn(d, QStringLiteral("I_L%1").arg(k));
                if (name->isHidden())
                    continue;
                offered << name->text();
                // A failure here leaves only the lambda. handleNextModal() then closes the dialog,
                // so the test does not hang.
                QVERIFY2(!flag->isHidden() && !flag->pixmap().isNull(), qPrintable(name->text()));
                if (name->text() == language)
                    QTest::mouseClick(name, Qt::LeftButton);
            }
            // Clicking a name only selects the language; OK applies it.
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
        });
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Btn_Opz")), Qt::LeftButton);
        QCOMPARE(offered, QStringList({"English", "French", "German", "Italian", "Spanish"}));
        QCOMPARE(f.state.Language_Name, language);
        const QStringList table = tableOf(f, language);
        for (const auto &caption : captions) {
            auto *b = w->findChild<QPushButton *>(QLatin1String(caption.name));
            QCOMPARE(wholeText(b->text(), b), table.at(caption.entry));
            // The texts must differ from the defaults for every language but English. Without
            // this, a language that never loaded could pass, with English in both the table and
            // the buttons.
            QCOMPARE(table.at(caption.entry) == english.at(caption.entry), language == QLatin1String("English"));
        }
        QLabel *step = labelIn(w, QStringLiteral("L_Step_1"));
        QVERIFY(step);
        QCOMPARE(step->text(), table.at(L::mainStep1));
    }
}

void TestLanguagesInWindows::every_window_fits_in_every_language_data() {
    QTest::addColumn<QString>("language");
    for (const QString &language : QStringList{"English"} + kShipped)
        QTest::newRow(qPrintable(language)) << language;
}

// A caption the shared look shortens with an ellipsis (its whole text as a tip) is reported; a
// text cut without one, a cut message, grid heading or menu entry fails.
void TestLanguagesInWindows::every_window_fits_in_every_language() {
    QFETCH(QString, language);
#ifdef Q_OS_WIN
    QSKIP("widths here are DejaVu's as bare FreeType hints it, neither Linux's nor Windows' Verdana");
#endif
    ShellFixture f;
    QVERIFY(copyShippedFolder(f));
    // Written before start(), which takes the language from it.
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastlang><language>" + language.toUtf8() +
                    "</language></lastlang></Conf_Settings>");
    f.start();
    // Makes sure the windows are measured with the language the row names.
    QCOMPARE(f.state.Language_Name, language);
    Configurator c(f.state, kPlaceholder, f.services());
    const ConfiguratorWindows &ws = c.windows();
    // The About box keeps its English texts.
    const QList<QWidget *> windows = {ws.FFabrikoreFirmWare, ws.FNew_Project, ws.FOpenConf, ws.FParGen,
                                      ws.FSoftOptions,       ws.FPDOReceive,  ws.FPDOTransmit,
                                      ws.FBootSer,           ws.FBootTCP};
    // Shown by the program as the state changes, in labels of fixed place.
    const QStringList messageLabels = {"L_Name_Conf", "L_Name_Conf_L2"};
    // Findings from all the windows are gathered first, so one failure lists them together.
    QStringList elided;
    QStringList cut;
    for (QWidget *window : windows) {
        // Sizes are final only once the window has been shown and its pending events have run.
        window->show();
        QCoreApplication::processEvents();
        const QString in = window->objectName() + QLatin1Char('/');
        // right() is x + width - 1: in a parent 200 wide, 199 still fits and 200 already sticks
        // out.
        auto beyondParent = [](QWidget *w) {
            return w->parentWidget() && w->geometry().right() >= w->parentWidget()->width();
        };
        for (QLabel *l : window->findChildren<QLabel *>()) {
            // Rich text is passed over, since measuring its raw string would count the tags too.
            if (!l->isVisibleTo(window) || l->text().isEmpty() || l->textFormat() != Qt::PlainText)
                continue;
            const QString where = in + l->objectName() + QLatin1String(": ") + wholeText(l->text(), l);
            const bool shortened = wholeText(l->text(), l) != l->text();
            // A label that wraps may hold more than one line's width, so only its place in the
            // parent is checked.
            const bool clipped = (!l->wordWrap() && l->fontMetrics().horizontalAdvance(l->text()) >
                                                        l->contentsRect().width()) ||
                                 beyondParent(l);
            // For the two message labels even a tidy ellipsis counts as cut.
            if (clipped || (shortened && messageLabels.contains(l->objectName())))
                cut << where;
            else if (shortened)
                elided << where;
        }
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(window) || b->text().isEmpty())
                continue;
            const QString where = in + b->objectName() + QLatin1String(": ") + wholeText(b->text(), b);
            // The size hint includes icon, padding and frame, which the width of the text alone
            // would miss.
            if (b->sizeHint().width() > b->width() || beyondParent(b))
                cut << where;
            else if (wholeText(b->text(), b) != b->text())
                elided << where;
        }
        for (QGroupBox *g : window->findChildren<QGroupBox *>()) {
            // A title 100 pixels wide needs a box of at least 116.
            if (g->isVisibleTo(window) && g->fontMetrics().horizontalAdvance(g->title()) + 16 > g->width())
                cut << in + g->objectName() + QLatin1String(": ") + g->title();
        }
        for (QTableView *t : window->findChildren<QTableView *>()) {
            QHeaderView *h = t->horizontalHeader();
            // The margin stands on both sides of a heading: with a margin of 4, a text of 90 needs
            // a section of 98.
            const int margins = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int s = 0; s < h->count(); ++s) {
                // A hidden section has size 0 and would otherwise be reported as cut.
                if (h->isSectionHidden(s))
                    continue;
                const QString heading = t->model()->headerData(s, Qt::Horizontal).toString();
                if (h->fontMetrics().horizontalAdvance(heading) + margins > h->sectionSize(s))
                    cut << in + t->objectName() + QLatin1String(" heading: ") + heading;
            }
            // The grid's context menu: an entry is cut only where the menu outgrows the screen.
            QMenu menu;
            // The menu only borrows the grid's actions; they stay with their owner when it goes
            // out of scope.
            menu.addActions(t->actions());
            if (!menu.isEmpty() && menu.sizeHint().width() > window->screen()->availableGeometry().width())
                cut << in + QLatin1String("menu of ") + t->objectName();
        }
        window->hide();
    }
    // The two version links: placed at their left edge, as wide as the text.
    const QStringList table = tableOf(f, language);
    const QLabel *link = labelIn(ws.FFabrikoreFirmWare, QStringLiteral("LL_Update"));
    const QLabel *check = labelIn(ws.FSoftOptions, QStringLiteral("LL_Check_Update"));
    QVERIFY(link && check);
    // Worked out from the table instead of the label's present text, because the link's text
    // depends on a version check that finds nothing with the placeholder host.
    if (link->x() + link->fontMetrics().horizontalAdvance(table.at(L::mainNewVersion)) > ws.FFabrikoreFirmWare->width())
        cut << QStringLiteral("LL_Update: ") + table.at(L::mainNewVersion);
    // This link can show either text, so both have to fit.
    for (int entry : {int(L::optionsNewVersion), int(L::optionsNoUpdate)})
        if (check->x() + check->fontMetrics().horizontalAdvance(table.at(entry)) > check->parentWidget()->width())
            cut << QStringLiteral("LL_Check_Update: ") + table.at(entry);
    // Logged before the final check, which leaves the function when it fails.
    for (const QString &e : elided)
        qInfo("%s elided: %s", qPrintable(language), qPrintable(e));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// The Yes and No of every question box are Qt's: they follow the chosen language, and go back.
void TestLanguagesInWindows::qt_own_texts_follow_the_language() {
    // Without Qt's own German file the texts below would stay English whatever the program did.
    if (!QFileInfo::exists(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_de.qm")))
        QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
    ShellFixture f;
    QVERIFY(copyShippedFolder(f));
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastlang><language>German</language></lastlang></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // Qt takes the captions of its standard buttons from this context, so asking for them directly
    // spares opening a box.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    int count = 0;
    // The last argument stores English in the state and passes it on in one go, so name and table
    // agree before Change_Language() reads them.
    Init_Lang(f.state.SL_Lang, count, f.state.ownTexts, f.state.Language_Dir, f.state.Language_Name = "English");
    c.mainWindow()->Change_Language();
    // Getting the source text back shows that the German translation no longer applies.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

void TestLanguagesInWindows::update_step_buttons_take_their_whole_caption_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    // Five languages by two windows give ten rows, named like "German FBootSer".
    for (const QString &language : QStringList{"English"} + kShipped)
        for (const char *window : {"FBootSer", "FBootTCP"})
            QTest::addRow("%s %s", qPrintable(language), window) << language << QString::fromLatin1(window);
}

// The steps' buttons are set, not elided: with the font of a desktop set to larger text, a caption
// such as German "Abbrechen" must still show whole, and Cancel and Next must not meet.
void TestLanguagesInWindows::update_step_buttons_take_their_whole_caption() {
    QFETCH(QString, language);
    QFETCH(QString, window);
    ShellFixture f;
    QVERIFY(copyShippedFolder(f));
    f.writeFile(QStringLiteral("Fabrikor.xml"), "<Conf_Settings><lastlang><language>" + language.toUtf8() +
                                                    "</language></lastlang></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    // The casts give both branches the common type that the conditional operator needs.
    QWidget *w = window == QLatin1String("FBootSer") ? static_cast<QWidget *>(c.windows().FBootSer)
                                                    : static_cast<QWidget *>(c.windows().FBootTCP);
    QWidget *bar = w->findChild<QWidget *>(QStringLiteral("P_Button"));
    QVERIFY(bar);
    const QStringList names = {"Btn_Cancel", "Btn_Next", "Btn_Update"};
    for (const QString &name : names) {
        auto *b = bar->findChild<QPushButton *>(name);
        QFont larger = b->font();
        // An 8 point font becomes 12. This needs a font sized in points; pointSizeF() is -1 for
        // one sized in pixels.
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        b->setFont(larger);
    }
    // Must follow the font change: the widths checked below have to come from the larger text.
    c.mainWindow()->Change_Language();
    for (const QString &name : names) {
        auto *b = bar->findChild<QPushButton *>(name);
        QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(name + QLatin1String(": ") + b->text()));
        // Growing to fit the caption must not push a button out of the bar on either side.
        QVERIFY2(b->x() >= 0 && b->geometry().right() < bar->width(), qPrintable(name));
    }
    // right() is the last pixel inside Cancel, so the two may touch but not share a pixel.
    QVERIFY(bar->findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->geometry().right() <
            bar->findChild<QPushButton *>(QStringLiteral("Btn_Next"))->x());
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestLanguagesInWindows)
#include "tst_languages_in_windows.moc"
