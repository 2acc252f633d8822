/*
 * Runs one build from the command line and turns its outcome into text and an exit code. The
 * folder is tested first, then a ConfigurationBuild reads and checks it, and only a report without
 * errors goes on to the build. Both failure messages and the check's lines go to err, so out
 * carries nothing but the two result lines.
 */
#include "image/build_images_command.h"

#include "core/project_selection.h"
#include "image/configuration_build.h"
#include "image/image_builder.h"
#include "lang/check_texts.h"

#include <QDir>
#include <QFileInfo>

int buildImagesCommand(const QString &dir, QTextStream &out, QTextStream &err, const StringTables &texts) {
    auto fail = [&](const QString &line) {
        err << "SW48260: " << line << '\n';
        err.flush();
        return 1;
    };
    const QFileInfo info(dir);
    if (dir.isEmpty() || !info.isDir())
        return fail(texts.own(T::buildFolderNotFound).arg(QDir::toNativeSeparators(dir)));

    // build keeps a reference to state, so state is declared first and outlives it.
    AppState state;
    state.Project_Dir = QDir::cleanPath(info.absoluteFilePath());
    Set_Files(state);
    ConfigurationBuild build(state, configurationCheckTexts(texts.SL_Lang, texts.ownTexts));
    // Warnings are printed here too, but only errors stop the build.
    for (const QString &line : build.report().lines())
        err << line << '\n';
    if (build.report().hasErrors())
        return fail(texts.own(T::buildNothingBuilt).arg(QDir::toNativeSeparators(state.Project_Dir)));
    QString error;
    if (!build.buildAndSave(&error))
        return fail(error);
    out << QDir::toNativeSeparators(bankPath(state)) << ' ' << texts.byteCount(build.images().Bank_Len()) << '\n';
    out << QDir::toNativeSeparators(bank2Path(state)) << ' ' << texts.byteCount(build.images().Bank2_Len()) << '\n';
    out.flush();
    err.flush();
    return 0;
}
