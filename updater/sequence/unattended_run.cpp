#include "updater/sequence/unattended_run.h"

#include "updater/sequence/status_texts.h"

#include <QEventLoop>

namespace ser48260 {

int Run_Unattended(Auto_Sequence &sequence, QTextStream &out, QTextStream &err) {
    QEventLoop loop;
    int code = exit_code::Closed;
    QObject::connect(&sequence, &Auto_Sequence::problem, &loop, [&err](const QString &text) {
        err << text << '\n';
        err.flush();
    });
    QObject::connect(&sequence, &Auto_Sequence::finished, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    QTimer::singleShot(0, &sequence, [&sequence] { sequence.Auto_Update(); });
    loop.exec();
    out << "INIT : " << Init_Status_Text(sequence.Init_Status()).text << '\n'
        << "FIRMWARE : " << Firm_Status_Text(sequence.Firm_Status()).text << '\n'
        << "PROJECT : " << Proj_Status_Text(sequence.Proj_Status()).text << '\n';
    out.flush();
    return code;
}

} // namespace ser48260
