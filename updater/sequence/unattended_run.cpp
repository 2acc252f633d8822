#include "updater/sequence/unattended_run.h"

#include "updater/sequence/status_texts.h"

#include <QEventLoop>

namespace ser48260 {

int runUnattended(AutoSequence &sequence, QTextStream &out, QTextStream &err) {
    QEventLoop loop;
    int code = exit_code::Closed;
    QObject::connect(&sequence, &AutoSequence::problem, &loop, [&err](const QString &text) {
        err << text << '\n';
        err.flush();
    });
    QObject::connect(&sequence, &AutoSequence::finished, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    QTimer::singleShot(0, &sequence, [&sequence] { sequence.Auto_Update(); });
    loop.exec();
    out << "INIT : " << initStatusText(sequence.Init_Status()).text << '\n'
        << "FIRMWARE : " << firmStatusText(sequence.Firm_Status()).text << '\n'
        << "PROJECT : " << projStatusText(sequence.Proj_Status()).text << '\n';
    out.flush();
    return code;
}

} // namespace ser48260
