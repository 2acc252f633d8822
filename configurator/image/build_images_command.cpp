#include "image/build_images_command.h"

#include "core/project_selection.h"
#include "image/configuration_build.h"
#include "image/image_builder.h"
#include "lang/check_texts.h"

#include <QDir>
#include <QFileInfo>

int buildImagesCommand(const QString &dir, QTextStream &out, QTextStream &err) {
    auto fail = [&](const QString &line) {
        err << "SW48260: " << line << '\n';
        err.flush();
        return 1;
    };
    const QFileInfo info(dir);
    if (dir.isEmpty() || !info.isDir())
        return fail(QStringLiteral("%1: configuration folder not found").arg(dir));

    AppState state;
    state.Project_Dir = QDir::cleanPath(info.absoluteFilePath());
    Set_Files(state);
    ConfigurationBuild build(state, builtInCheckTexts());
    for (const QString &line : build.report().lines())
        err << line << '\n';
    if (build.report().hasErrors())
        return fail(QStringLiteral("%1: nothing built: the configuration has errors")
                        .arg(QDir::toNativeSeparators(state.Project_Dir)));
    QString error;
    if (!build.buildAndSave(&error))
        return fail(error);
    out << bankPath(state) << ' ' << build.images().Bank_Len() << " bytes\n";
    out << bank2Path(state) << ' ' << build.images().Bank2_Len() << " bytes\n";
    out.flush();
    err.flush();
    return 0;
}
