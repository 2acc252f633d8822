/*
 * Keeps at most one QTranslator installed in the application, held by a static pointer across
 * calls.
 */
#include "look/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

bool applyQtTranslations(const QString &code) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (code.isEmpty() || code == QLatin1String("en"))
        return true;
    auto translator = std::make_unique<QTranslator>();
    // On failure the earlier translation is already gone, so Qt's English shows.
    if (!translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Qt does not take ownership, hence the static pointer.
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}
