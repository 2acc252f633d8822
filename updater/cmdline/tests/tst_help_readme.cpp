#include "updater/cmdline/program_info.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// What --help says and what README.md tells of the updaters' command lines are one account: the
// same forms of the line, and no option one of them leaves out.
namespace {

QString readme() {
    QFile f(QStringLiteral(SW_README));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no README at %s", SW_README);
    return QString::fromUtf8(f.readAll());
}

// README's sections on the updaters' command lines, up to the configurator's. The simulator's
// commands in its rehearsals are devsim's options, not the updaters'.
QString updaterSection(const QString &text) {
    const qsizetype from = text.indexOf(QLatin1String("### The updaters on the command line"));
    const qsizetype to = text.indexOf(QLatin1String("\n### Checking"), from);
    if (from < 0)
        return {};
    QString section = text.mid(from, to - from);
    static const QRegularExpression simulator(QStringLiteral("`devsim[^`]*`|^.*bin/devsim.*$"),
                                              QRegularExpression::MultilineOption);
    return section.remove(simulator);
}

QSet<QString> options(const QString &text) {
    QSet<QString> found;
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]+"));
    for (const QRegularExpressionMatch &m : option.globalMatch(text))
        found << m.captured();
    return found;
}

} // namespace

class TestHelpReadme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void same_forms();
    void same_options();
};

void TestHelpReadme::same_forms() {
    const QString section = updaterSection(readme());
    QVERIFY(!section.isEmpty());
    QStringList told;
    for (const QString &line : section.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Ser_48260_Update")) || line.startsWith(QLatin1String("TCP_48260_Update")))
            told << line;
    QCOMPARE(told, ser48260::usageForms(ser48260::serUpdateHelpText()) +
                       ser48260::usageForms(ser48260::tcpUpdateHelpText()));
}

void TestHelpReadme::same_options() {
    // Every program's --help and --version are told once, for all of them.
    const QSet<QString> general{QStringLiteral("--help"), QStringLiteral("--version")};
    const QSet<QString> help = options(ser48260::serUpdateHelpText()) + options(ser48260::tcpUpdateHelpText()) - general;
    const QSet<QString> told = options(updaterSection(readme())) - general;
    QVERIFY2(told == help, qPrintable(QStringLiteral("only in --help: %1; only in README: %2")
                                          .arg(QStringList((help - told).values()).join(' '),
                                               QStringList((told - help).values()).join(' '))));
}

QTEST_GUILESS_MAIN(TestHelpReadme)
#include "tst_help_readme.moc"
