// Makes the package's generated files from the programs themselves:
//   package_assets icons DIR                 the logo as DIR/<size>x<size>/apps/NAME.png
//   package_assets language-folder SW48260 SOURCES DIR
//                                            DIR as the program ships it: English.lng from
//                                            "SW48260 --print-strings", the translations in
//                                            SOURCES and the flags as DIR/<Language>.bmp
#include "common/whole_file.h"
#include "look/icons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {

const int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

int fail(const QString &text) {
    std::fprintf(stderr, "package_assets: %s\n", qPrintable(text));
    return 1;
}

// The serial updater's icon: the logo with the update arrow in its corner.
QImage updaterIcon(int size) {
    QImage image = look::logo(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter p(&image);
    const int corner = size / 2;
    p.drawPixmap(QRect(size - corner, size - corner, corner, corner),
                 look::icon(look::IconKind::Update).pixmap(corner, corner));
    return image;
}

int makeIcons(const QString &dir) {
    for (int size : iconSizes) {
        const QString folder = QDir(dir).filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot create %1").arg(folder));
        const struct {
            const char *name;
            QImage image;
        } icons[] = {{"sw48260", look::logo(size).toImage()}, {"ser48260-update", updaterIcon(size)}};
        for (const auto &icon : icons) {
            const QString path = QDir(folder).filePath(QLatin1String(icon.name) + QLatin1String(".png"));
            QByteArray png;
            QBuffer buffer(&png);
            if (!buffer.open(QIODevice::WriteOnly) || !icon.image.save(&buffer, "PNG"))
                return fail(QStringLiteral("cannot encode %1").arg(path));
            QString error;
            if (!writeWholeFile(path, png, &error))
                return fail(error);
        }
    }
    return 0;
}

QString unescape(const QString &text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\\' || i + 1 == text.size()) {
            out += text.at(i);
            continue;
        }
        const QChar c = text.at(++i);
        out += c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c == u't' ? QChar(u'\t') : c;
    }
    return out;
}

// Every entry as "STRn = ¶text¶", then every own text as "TXTn = ¶text¶": between the two marks a
// text keeps its blanks exactly.
int makeLanguageTemplate(const QString &configurator, const QString &file) {
    QProcess p;
    p.start(configurator, {QStringLiteral("--print-strings")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QStringLiteral("%1 --print-strings failed: %2")
                        .arg(configurator, QString::fromLocal8Bit(p.readAllStandardError())));
    QString lng;
    QTextStream out(&lng);
    // No line of this note may begin with "STR" or "TXT": it would be read as a text.
    out << "English language file of SW48260, made from the program's built-in texts.\n"
           "Copy it to <Name>.lng in the LANGUAGE folder and translate the text between the two\n"
           "marks of each line; keep the marks. The STR lines are the string table, the TXT lines\n"
           "the program's own texts; other lines are comments, and a line left out keeps its\n"
           "English text.\n\n";
    int entries = 0;
    for (QString line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // Windows' console output ends its lines with "\r\n"; a text's own CR comes escaped.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype tab = line.indexOf(u'\t');
        // The string table's entries come bare, the own texts marked "TXT".
        const bool own = line.startsWith(QLatin1String("TXT"));
        bool ok = false;
        const int index = line.left(tab).mid(own ? 3 : 0).toInt(&ok);
        if (tab < 0 || !ok)
            return fail(QStringLiteral("unexpected line from --print-strings: %1").arg(line));
        const QString text = unescape(line.mid(tab + 1));
        // A language file cannot carry these; the text stays built in.
        if (text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0xB6)) ||
            text.contains(QLatin1String("/#/")))
            out << (own ? "Own text " : "Entry ") << index
                << " cannot be written in a language file; it stays English.\n";
        else
            out << (own ? "TXT" : "STR") << index << " = " << QChar(0xB6) << text << QChar(0xB6) << '\n';
        ++entries;
    }
    if (entries == 0)
        return fail(QStringLiteral("%1 --print-strings printed no entry").arg(configurator));
    out.flush();
    // UTF-8 with its byte-order mark, so the file reads the same on every system.
    QString error;
    if (!writeWholeFile(file, QByteArray("\xEF\xBB\xBF") + lng.toUtf8(), &error))
        return fail(error);
    return 0;
}

// The stems are the language files' names, so the language page finds each flag by its language.
const struct {
    const char *stem;
    look::FlagKind kind;
} flags[] = {{"German", look::FlagKind::German},
             {"French", look::FlagKind::French},
             {"Italian", look::FlagKind::Italian},
             {"Spanish", look::FlagKind::Spanish},
             {"DefaultFlag", look::FlagKind::Default}};

int makeFlags(const QDir &dir) {
    for (const auto &f : flags) {
        const QString path = dir.filePath(QLatin1String(f.stem) + QLatin1String(".bmp"));
        QByteArray bmp;
        QBuffer buffer(&bmp);
        if (!buffer.open(QIODevice::WriteOnly) || !look::flag(f.kind).save(&buffer, "BMP"))
            return fail(QStringLiteral("cannot encode %1").arg(path));
        QString error;
        if (!writeWholeFile(path, bmp, &error))
            return fail(error);
    }
    return 0;
}

int copyTranslations(const QDir &sources, const QDir &dir) {
    const QStringList names = sources.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return fail(QStringLiteral("no language file in %1").arg(sources.path()));
    for (const QString &name : names) {
        QFile source(sources.filePath(name));
        if (!source.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(source.fileName(), source.errorString()));
        const QByteArray bytes = source.readAll();
        if (source.error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot read %1: %2").arg(source.fileName(), source.errorString()));
        QString error;
        if (!writeWholeFile(dir.filePath(name), bytes, &error))
            return fail(error);
    }
    return 0;
}

// Only the shipped files are written: a translation of the user's own in DIR stays.
int makeLanguageFolder(const QString &configurator, const QString &sources, const QString &dirPath) {
    if (!QDir().mkpath(dirPath))
        return fail(QStringLiteral("cannot create %1").arg(dirPath));
    const QDir dir(dirPath);
    if (int rc = makeLanguageTemplate(configurator, dir.filePath(QStringLiteral("English.lng"))))
        return rc;
    if (int rc = copyTranslations(QDir(sources), dir))
        return rc;
    return makeFlags(dir);
}

} // namespace

int main(int argc, char **argv) {
    // Pictures need the GUI classes, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == QLatin1String("icons"))
        return makeIcons(args.at(1));
    if (args.size() == 4 && args.at(0) == QLatin1String("language-folder"))
        return makeLanguageFolder(args.at(1), args.at(2), args.at(3));
    return fail(QStringLiteral("usage: package_assets icons DIR | language-folder SW48260 SOURCES DIR"));
}
