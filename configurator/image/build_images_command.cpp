#include "image/build_images_command.h"

#include "core/project_selection.h"
#include "image/image_builder.h"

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
    if (!QFileInfo(binDir(state)).isDir())
        return fail(QStringLiteral("%1: bin folder not found").arg(binDir(state)));

    ImageBuffers images;
    QString error;
    if (!Create_Bin(state, images, &error))
        return fail(error);
    if (!Save_Bin(state, images, &error))
        return fail(error);
    out << bankPath(state) << ' ' << images.Bank_Len() << " bytes\n";
    out << bank2Path(state) << ' ' << images.Bank2_Len() << " bytes\n";
    out.flush();
    return 0;
}
