/*
 * Checks that folder names, language names and translations reach the screen unaltered, and that
 * those too long for their place are shortened without being lost. Markup is planted in a
 * configuration name, a language name and all translated texts, and the labels of ten windows are
 * then examined. A separate test uses the real message box service, and a table of captions and
 * names covers shortening. As the texts are loaded from files, the folders, the language file and
 * the settings must exist before start().
 */
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "shell/ui/configurator.h"
#include "shell/ui/tests/shell_fixture.h"
#include "shell/ui/tf_about.h"
#include "shell/ui/tf_fabrikore_firm_ware.h"
#include "shell/ui/tf_new_project.h"
#include "shell/ui/tf_open_conf.h"
#include "shell/ui/tf_soft_options.h"
#include "update/ui/tf_boot_ser.h"
#include "update/ui/tf_boot_tcp.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The main window's texts: names and translations shown as plain text, long ones elided.
class TestMainWindowTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_and_texts_show_as_plain_text();
    void message_boxes_show_plain_text();
    void long_texts_are_elided_with_whole_text_as_tip_data();
    void long_texts_are_elided_with_whole_text_as_tip();
};

// Read as rich text, a tag would vanish from the label and &amp; would become a plain ampersand.
// Comparing with the raw name therefore shows whether anything was interpreted.
void TestMainWindowTexts::names_and_texts_show_as_plain_text() {
    ShellFixture f;
#ifdef Q_OS_WIN
    // Windows allows no angle bracket in a file name; an entity still shows whether it is read.
    const QString name = QStringLiteral("Plant &amp; 7");
    const QString language = QStringLiteral("Bold &lt;b&gt;");
#else
    const QString name = QStringLiteral("<u>Plant &amp; 7");
    const QString language = QStringLiteral("<b>Bold");
#endif
    // The folder carries the raw name, without escaping, since the name on disk is what has to be
    // shown.
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/") + name + QStringLiteral("/bin"))));
    QByteArray texts;
    // Fills STR0 to STR161, for example "STR7 = <i>T7</i> &amp;", so that a label is tested with
    // markup whichever of these texts it uses.
    for (int i = 0; i < 162; ++i)
        texts += "STR" + QByteArray::number(i) + " = <i>T" + QByteArray::number(i) + "</i> &amp;\n";
    f.writeFile(QStringLiteral("LANGUAGE/") + language + QStringLiteral(".lng"), texts);
    // The settings are XML, so the names are escaped here and come back raw when parsed: "Plant
    // &amp; 7" is stored as "Plant &amp;amp; 7".
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastproj><projectname>" + name.toHtmlEscaped().toUtf8() +
                    "</projectname></lastproj><lastlang><language>" + language.toHtmlEscaped().toUtf8() +
                    "</language></lastlang></Conf_Settings>");
    f.start();
    // These two checks confirm that the names were read back correctly, so a failure further down
    // concerns the labels and not the file.
    QCOMPARE(f.state.Project_Name, name);
    QCOMPARE(f.state.Language_Name, language);
    Configurator c(f.state, kPlaceholder, f.services());
    const ConfiguratorWindows &w = c.windows();
    w.FSoftOptions->show();
    QCOMPARE(textOf(w.FFabrikoreFirmWare, "L_Name_Conf_L2"), name);
    QCOMPARE(textOf(w.FFabrikoreFirmWare, "L_Begin"), QStringLiteral("<i>T0</i> &amp;"));
    QCOMPARE(textOf(w.FSoftOptions, "L_L1"), language);
    QVERIFY(textOf(w.FSoftOptions, "L_Sel_Lang").endsWith(language));

    const QList<QWidget *> windows = {
        w.FFabrikoreFirmWare, w.FNew_Project, w.FOpenConf,    w.FAbout,   w.FParGen,
        w.FSoftOptions,       w.FPDOReceive,  w.FPDOTransmit, w.FBootSer, w.FBootTCP};
    int checked = 0;
    for (QWidget *window : windows) {
        QVERIFY(window);
        for (QLabel *l : window->findChildren<QLabel *>()) {
            // The two version links carry their own escaped markup.
            if (l->text().isEmpty() || l->objectName().startsWith(QLatin1String("LL_")))
                continue;
            // The format itself is checked, not just the look. With automatic detection a label
            // could pass with one text and interpret the next.
            QVERIFY2(l->textFormat() == Qt::PlainText,
                     qPrintable(window->objectName() + QLatin1Char('/') + l->objectName() + QLatin1Char(' ') +
                                l->text()));
            ++checked;
        }
    }
    // Guards against a loop that finds no labels and so passes without having tested anything.
    QVERIFY(checked > 20);
    w.FSoftOptions->hide();
}

// The real message service, not the recorder of the fixture.
void TestMainWindowTexts::message_boxes_show_plain_text() {
    const QString text =
        QStringLiteral("Do you want to change the Language from <b>Bold to <u>Plant &amp; 7?");
    // Starting from AutoText and an empty string makes the test fail if no box was ever seen.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer poll;
    poll.setInterval(5);
    // ask() does not return until its box is closed, so the box can only be reached from a timer
    // that fires inside the box's own event loop. Until the box is there, the handler returns and
    // tries again 5 ms later.
    connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        format = box->textFormat();
        shown = box->text();
        // Closing the box lets ask() return. The text and format were copied before this, while
        // the box still existed.
        box->done(QMessageBox::No);
    });
    poll.start();
    MessageBoxService boxes;
    boxes.ask(nullptr, text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

void TestMainWindowTexts::long_texts_are_elided_with_whole_text_as_tip_data() {
    QTest::addColumn<QString>("caption"); // of step 2's button
    QTest::addColumn<QString>("name");    // of the active configuration
    QTest::newRow("fitting") << "Set Communication"
                             << "Line 4";
    QTest::newRow("German caption") << "Kommunikation einstellen"
                                    << "Line 4";
    // 255 characters is the usual upper limit for a file name, and W is among the widest letters.
    QTest::newRow("longest name") << "Set Communication" << QString(255, QLatin1Char('W'));
    // The name has 40 + 5 + 210 = 255 characters again, this time with blanks in it. The caption
    // has 41 characters and must be shortened as well.
    QTest::newRow("long caption, long name with blanks")
        << "Kommunikationseinstellungen des Umsetzers"
        << QString(40, QLatin1Char('a')) + QStringLiteral(" b c ") + QString(210, QLatin1Char('M'));
}

void TestMainWindowTexts::long_texts_are_elided_with_whole_text_as_tip() {
    QFETCH(QString, caption);
    QFETCH(QString, name);
    ShellFixture f;
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("PROJECTS/") + name)));
    // The language file supplies only STR20, the caption of the button for step 2.
    f.writeFile(QStringLiteral("LANGUAGE/Long.lng"), "STR20 = " + caption.toUtf8() + "\n");
    f.writeFile(QStringLiteral("Fabrikor.xml"),
                "<Conf_Settings><lastproj><projectname>" + name.toUtf8() +
                    "</projectname></lastproj><lastlang><language>Long</language>"
                    "</lastlang></Conf_Settings>");
    f.start();
    Configurator c(f.state, kPlaceholder, f.services());
    TFFabrikoreFirmWare *w = c.mainWindow();
    w->show();
    const QChar ellipsis(0x2026);

    auto *step = w->findChild<QPushButton *>(QStringLiteral("Btn_Prm_Gen"));
    // The button must keep its fixed size; the text has to adapt to it.
    QCOMPARE(step->size(), QSize(170, 36));
    // sizeHint() includes the button's margins, so this proves that the text fits with them and
    // not just by its bare width.
    QVERIFY2(step->sizeHint().width() <= step->width(), qPrintable(step->text()));
    // Whether a caption fits depends on the font, so both outcomes are allowed here. A shortened
    // one must be a true beginning of the caption, which chopped(1) shows by removing the
    // ellipsis, with the whole text in the tip. A whole one needs no tip.
    if (step->text() != caption) {
        QVERIFY2(step->text().endsWith(ellipsis), qPrintable(step->text()));
        QVERIFY(caption.startsWith(step->text().chopped(1)));
        QVERIFY2(step->toolTip().contains(caption), qPrintable(step->toolTip()));
    } else {
        QVERIFY(step->toolTip().isEmpty());
    }

    auto *line = w->findChild<QLabel *>(QStringLiteral("L_Name_Conf_L2"));
    auto *frame = w->findChild<QWidget *>(QStringLiteral("Shape2"));
    QCOMPARE(line->pos(), QPoint(87, 88));
    // The line must end inside the frame drawn around it, however long the name is.
    QVERIFY(line->geometry().right() < frame->geometry().right());
    // The width is measured with the label's own font, since another font would give another
    // result.
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
    if (line->text() != name) {
        QVERIFY2(line->text().endsWith(ellipsis), qPrintable(line->text()));
        QVERIFY(name.startsWith(line->text().chopped(1)));
        QVERIFY2(line->toolTip().contains(name), qPrintable(line->toolTip()));
    } else {
        QVERIFY(line->toolTip().isEmpty());
    }
    // Texts this long do not fit; the short ones do.
    QCOMPARE(line->text() == name, name.size() < 100);
    // Only the caption of 41 characters is required to be shortened. The German one has 24 and may
    // go either way.
    if (caption.size() > 30)
        QVERIFY(step->text() != caption);
}

QTEST_MAIN(TestMainWindowTexts)
#include "tst_main_window_texts.moc"
