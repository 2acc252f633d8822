// Saves pictures of the three editors over a filled configuration, to look at them as a user
// would: editor_shots OUTPUT_DIR (run under xvfb-run, or with QT_QPA_PLATFORM=offscreen).
#include "core/app_state.h"
#include "editors/ui/pdo_grid.h"
#include "editors/ui/tf_par_gen.h"
#include "editors/ui/tf_pdo_receive.h"
#include "editors/ui/tf_pdo_transmit.h"
#include "lang/default_lang.h"
#include "common/testing/window_pictures.h"
#include "look/window_services.h"
#include "project/pargen_file.h"
#include "project/pdo_files.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

// Hides the window again after its picture, so the next save() of the same window is a new show,
// after the configuration files may have changed.
void save(QWidget &w, const QString &path) {
    w.show();
    saveWindowPicture(w, path);
    w.hide();
}

// Writes to the three paths held in the state, so these must be set first. A second call
// overwrites the files, which is how the same windows are pictured for another generation.
void writeConfiguration(const AppState &s, int generation) {
    ParGenValues v = ParGenValues::defaults();
    v.set(ParGen::Device_Type, QString::number(generation));
    v.set(ParGen::CAN_ID, QStringLiteral("0x7F"));
    v.set(ParGen::CAN_NetStart, QStringLiteral("1"));
    v.set(ParGen::CAN_NS_Delay, QStringLiteral("5"));
    v.set(ParGen::EN_GAT, QStringLiteral("1"));
    writeParGen(s.File_ParGen, v);
    QList<RpdoRow> r;
    QList<TpdoRow> t;
    const char *names[] = {"Motor speed set-point", "Valve block A", "Temperature zone 1 and 2",
                           "Status word", "Encoder position (long mnemonic to see how it fits)"};
    for (int i = 0; i < 5; ++i) {
        // Row 3 repeats the identifier of row 0, so the picture shows a duplicate; the rows get
        // 0x181, 0x182, 0x183, 0x181 and 0x185.
        const QString cob = i == 3 ? QStringLiteral("0x181") : QStringLiteral("0x%1").arg(0x181 + i, 0, 16);
        r << RpdoRow{cob, QString::number(i + 1), QString::number(100 * (i + 1)),
                     QString::fromUtf8(names[i])};
        // The identifiers appear in decimal, 513 to 517, and the third column runs Y, N, empty, N,
        // Y, so the unset case can be seen as well.
        t << TpdoRow{QString::number(0x201 + i), QStringLiteral("8"),
                     i == 2 ? QString() : (i % 2 ? QStringLiteral("N") : QStringLiteral("Y")),
                     QString::number(50 * (i + 1)), QString::fromUtf8(names[i])};
    }
    writeRpdoFile(s.File_RPDO, r);
    writeTpdoFile(s.File_TPDO, t);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // Exit code 2 stands for a wrong call, before any window or folder is made.
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_shots OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    PrintingMessageService messages;
    DesktopUrlOpener links;
    const WindowServices services{messages, links};

    // The sample configuration lives here and disappears at the end of main; only the pictures in
    // the output folder remain.
    QTemporaryDir dir;
    AppState s;
    // Comes before the windows are built, so their texts are in the state by then.
    fillDefaultTexts(s);
    s.Project_Dir = dir.path();
    s.File_ParGen = dir.filePath(QStringLiteral("ParGen.xml"));
    s.File_RPDO = dir.filePath(QStringLiteral("rpdodef.xml"));
    s.File_TPDO = dir.filePath(QStringLiteral("Transmit_Pdo.xml"));

    // The editors hold no data yet, since the files are written only afterwards. The same three
    // windows serve for all pictures.
    TFParGen parGen(s, services);
    TFPDOReceive receive(s, services);
    TFPDOTransmit transmit(s, services);

    writeConfiguration(s, 1);
    save(parGen, out.filePath(QStringLiteral("pargen.png")));
    save(receive, out.filePath(QStringLiteral("rpdo_gen1.png")));
    save(transmit, out.filePath(QStringLiteral("tpdo_gen1.png")));

    // The section is collapsed with a click on its own button while the window is shown; save()
    // then shows the window again for a picture of that state.
    parGen.show();
    parGen.findChild<QPushButton *>(QStringLiteral("Btn_CANopen_Collapse"))->click();
    parGen.hide();
    save(parGen, out.filePath(QStringLiteral("pargen_canopen_collapsed.png")));

    // Now the older files are replaced by generation 0, and only the two PDO editors are pictured
    // again.
    writeConfiguration(s, 0);
    save(receive, out.filePath(QStringLiteral("rpdo_gen0.png")));
    save(transmit, out.filePath(QStringLiteral("tpdo_gen0.png")));
    return 0;
}
