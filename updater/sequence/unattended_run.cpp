/*
 * Drives one AutoSequence to its end on a local event loop and turns its signals into terminal
 * text, an exit code and a final report. Statuses and byte counts arrive by separate signals and
 * meet in one ProgressSnapshot, drawn as a single line; problem texts are printed at once and also
 * kept for the JSON document. A stop request cancels a running sequence, whose finished signal
 * then ends the loop. The handlers share the run's locals by reference, so they are connected with
 * the loop as context and end with it.
 */
#include "updater/sequence/unattended_run.h"

#include "common/stop_signals.h"
#include "updater/sequence/result_envelope.h"
#include "updater/sequence/status_texts.h"

#include <QDir>
#include <QFile>

#include <QElapsedTimer>
#include <QEventLoop>

namespace ser48260 {

namespace {

// The progress line on a terminal: each new text overwrites the last, and the line is closed
// before anything else is printed, so the reasons and the statuses start on lines of their own.
class ProgressLine {
public:
    ProgressLine(QTextStream &err, bool enabled) : m_err(err), m_enabled(enabled) {}

    // An empty text leaves the old one standing. The blanks need to cover only the previous text,
    // since that one already covered its own forerunner: 40 characters followed by 37 take 3
    // blanks.
    void show(const QString &text) {
        if (!m_enabled || text.isEmpty() || text == m_shown)
            return;
        // Blanks cover what a longer earlier text left behind.
        const qsizetype cover = qMax<qsizetype>(0, m_shown.size() - text.size());
        m_err << '\r' << text << QString(cover, QLatin1Char(' '));
        m_err.flush();
        m_shown = text;
    }
    // Forgetting the text lets the next show draw on the new line even when its text is unchanged,
    // and makes a second close do nothing.
    void close() {
        if (m_shown.isEmpty())
            return;
        m_err << '\n';
        m_err.flush();
        m_shown.clear();
    }

private:
    QTextStream &m_err;
    const bool m_enabled;
    QString m_shown;
};

} // namespace

QString progressLine(const ProgressSnapshot &at) {
    using namespace phase_status;
    QString phase;
    int status = notUsed;
    if (at.firmStatus == Writing || at.firmStatus == Reading) {
        phase = QStringLiteral("FIRMWARE");
        status = at.firmStatus;
    } else if (at.projStatus == Writing || at.projStatus == Reading) {
        phase = QStringLiteral("PROJECT");
        status = at.projStatus;
    } else {
        return {};
    }
    const qint64 seconds = at.elapsedMs / 1000;
    // Minutes run on past 59, as there is no hours field: 125000 ms is 125 s and reads 2:05.
    return QStringLiteral("%1 %2 %3%  %4/%5 bytes  %6:%7")
        .arg(phase, status == Writing ? QStringLiteral("writing") : QStringLiteral("reading"))
        .arg(qBound(0, at.percent, 100), 3)
        .arg(qMin(at.done, at.total))
        .arg(at.total)
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString stoppedLine(const QString &signalName, int initStatus, int firmStatus, int projStatus) {
    using namespace phase_status;
    QString when = QStringLiteral("between transfers");
    if (firmStatus == Writing)
        when = QStringLiteral("during the firmware write");
    else if (firmStatus == Reading)
        when = QStringLiteral("during the firmware read-back");
    else if (projStatus == Writing)
        when = QStringLiteral("during the project write");
    else if (projStatus == Reading)
        when = QStringLiteral("during the project read-back");
    else if (initStatus == init_status::Waiting)
        when = QStringLiteral("before the device answered");
    return QStringLiteral("stopped by signal %1 %2; the device may be partly written").arg(signalName, when);
}

int runUnattended(AutoSequence &sequence, QTextStream &out, QTextStream &err, bool terminal,
                  StopSignals *stop, const ResultProgram *json, const UpdateRequest *request) {
    QStringList problems;
    QEventLoop loop;
    int code = exit_code::Closed;
    QElapsedTimer clock;
    clock.start();
    ProgressLine line(err, terminal);
    ProgressSnapshot at;
    auto redraw = [&] {
        // The product is taken in 64 bits because done * 100 outgrows 32 bits from 42949673 bytes
        // on; 48512 of 131072 gives 37. A total of 0 gives 0 instead of a division by zero.
        at.percent = at.total ? int(qMin<quint64>(at.done, at.total) * 100 / at.total) : 0;
        at.elapsedMs = clock.elapsed();
        line.show(progressLine(at));
    };
    if (terminal) {
        QObject::connect(&sequence, &AutoSequence::statusChanged, &loop, [&](int, int firm, int proj) {
            at.firmStatus = firm;
            at.projStatus = proj;
            redraw();
        });
        // A transfer's opening count is shown with its status, never under the phase before.
        QObject::connect(&sequence, &AutoSequence::transferProgress, &loop, [&](quint32 done, quint32 total) {
            at.done = done;
            at.total = total;
            if (done > 0)
                redraw();
        });
        QObject::connect(&sequence, &AutoSequence::progressChanged, &loop, redraw); // the clock goes on
    }
    // The progress line is closed first, or the reason would be written onto its end; the next
    // redraw opens a new one.
    QObject::connect(&sequence, &AutoSequence::problem, &loop, [&err, &line, &problems](const QString &text) {
        problems << text;
        line.close();
        err << text << '\n';
        err.flush();
    });
    QObject::connect(&sequence, &AutoSequence::finished, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    QString stopped;
    if (stop) {
        QObject::connect(stop, &StopSignals::stopRequested, &loop, [&] {
            if (!stopped.isEmpty())
                return;
            // Taken before Cancel below, so that the text names the transfer under way when the
            // signal came.
            stopped = stoppedLine(StopSignals::signalName(stop->lastSignal()), sequence.Init_Status(),
                                  sequence.Firm_Status(), sequence.Proj_Status());
            // Cancelling waits for the frame on the line; a user who will not wait asks again.
            stop->endAtOnceOnNext(exit_code::Closed,
                                  (QStringLiteral("\n") + stopped + QStringLiteral("; ended at once\n")).toLocal8Bit(),
                                  QFile::encodeName(QDir::toNativeSeparators(sequence.readbackFile())));
            // With nothing running, no finished signal can be counted on to end the loop, so it is
            // ended here.
            if (sequence.isRunning()) {
                sequence.Cancel(); // ends the loop through finished
            } else {
                code = exit_code::Closed;
                loop.quit();
            }
        });
    }
    // The start is queued so that it happens inside exec: a finished signal sent during
    // Auto_Update itself then finds a running loop, whereas a quit before exec is lost. A stop
    // handled first leaves the sequence unstarted.
    QTimer::singleShot(0, &sequence, [&sequence, &stopped] {
        if (stopped.isEmpty())
            sequence.Auto_Update();
    });
    loop.exec();
    line.close();
    // A stop outranks whatever code finished brought, even when the sequence reached its end
    // before the cancel took hold.
    if (!stopped.isEmpty()) {
        code = exit_code::Closed;
        if (sequence.account) {
            sequence.account->write(stopped);
            sequence.account->flush();
        }
    }
    // JSON needs both pointers; with either one null the plain lines are printed.
    if (json && request) {
        const SingleRunEnd end{sequence.Init_Status(), sequence.Firm_Status(), sequence.Proj_Status(), code,
                               double(clock.elapsed()) / 1000.0, problems, stopped};
        out << resultJson(singleRunDocument(*json, *request, end));
        out.flush();
        return code;
    }
    out << "INIT : " << initStatusText(sequence.Init_Status()).text << '\n'
        << "FIRMWARE : " << firmStatusText(sequence.Firm_Status()).text << '\n'
        << "PROJECT : " << projStatusText(sequence.Proj_Status()).text << '\n';
    if (!stopped.isEmpty())
        out << stopped << '\n';
    out.flush();
    return code;
}

} // namespace ser48260
