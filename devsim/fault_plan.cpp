/*
 * Decides which replies are spoiled and does the spoiling. `faultFor` picks a fault by frame
 * number or by chance, `apply` alters the bytes, and `split` or `cut` divides the result for
 * sending. The parsers fill the sets and maps that these decisions read.
 */
#include "devsim/fault_plan.h"

#include <QStringList>

// A frame named in several sets gets the first match in this order; chance applies only to frames
// not named.
FaultPlan::Fault FaultPlan::faultFor(int frame) {
    if (badChecksum.contains(frame))
        return Fault::BadChecksum;
    if (dropByte.contains(frame))
        return Fault::DropByte;
    if (garbleByte.contains(frame))
        return Fault::GarbleByte;
    // The cast relies on the enum order: 1 to 3 are the real faults and 0 is `None`.
    if (randomRate > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(m_rng) < randomRate)
        return Fault(1 + std::uniform_int_distribution<int>(0, 2)(m_rng));
    return Fault::None;
}

// Empty text is accepted and adds nothing. On failure the numbers before the bad one are already
// in `out`: "3,x" leaves 3.
bool FaultPlan::parseList(const QString &text, QSet<int> *out) {
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1)
            return false;
        out->insert(n);
    }
    return true;
}

// Unlike `parseList`, refuses empty text. A delay of 0 is valid, and a frame named twice keeps its
// last delay.
bool FaultPlan::parseDelays(const QString &text, QMap<int, int> *out) {
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts) {
        const QStringList pair = part.split(u':');
        bool okFrame = false, okMs = false;
        const int frame = pair.size() == 2 ? pair[0].trimmed().toInt(&okFrame) : 0;
        const int ms = pair.size() == 2 ? pair[1].trimmed().toInt(&okMs) : 0;
        if (!okFrame || !okMs || frame < 1 || ms < 0)
            return false;
        out->insert(frame, ms);
    }
    return true;
}

// Both delays add up: 600 ms for the frame and 200 ms for acknowledgements give 800.
int FaultPlan::delayFor(int frame, bool acknowledgement) const {
    return lateReply.value(frame, 0) + (acknowledgement ? lateAcksMs : 0);
}

// Length without the trailing line end, so that faults hit the text and the host still sees the
// line finish.
static qsizetype lastPrintable(const QByteArray &r) {
    qsizetype n = r.size();
    while (n > 0 && (r[n - 1] == '\r' || r[n - 1] == '\n'))
        --n;
    return n;
}

QByteArray FaultPlan::apply(Fault f, const QByteArray &reply) {
    QByteArray r = reply;
    const qsizetype text = lastPrintable(r);
    if (text == 0)
        return r;
    switch (f) {
    case Fault::None:
        break;
    case Fault::BadChecksum: {
        // The last digit of a data reply, a letter of "O.K." in an acknowledgement.
        const qsizetype at = text - 1;
        // Always changes the character: '0' becomes '1', anything else becomes '0'.
        r[at] = r[at] == '0' ? '1' : '0';
        break;
    }
    case Fault::DropByte:
        r.remove(text / 2, 1);
        break;
    case Fault::GarbleByte:
        r[text / 2] = '#';
        break;
    }
    return r;
}

QList<QByteArray> FaultPlan::split(const QByteArray &reply, int pieces) {
    pieces = qBound(1, pieces, int(qMax<qsizetype>(1, reply.size())));
    QList<QByteArray> out;
    qsizetype from = 0;
    for (int i = 0; i < pieces; ++i) {
        // Rounding down from the whole size spreads the remainder: 10 bytes in 3 pieces end at 3,
        // 6 and 10.
        const qsizetype to = reply.size() * (i + 1) / pieces;
        out.append(reply.mid(from, to - from));
        from = to;
    }
    return out;
}

QList<std::pair<int, QByteArray>> FaultPlan::cut(const QByteArray &reply) const {
    QList<std::pair<int, QByteArray>> out;
    qsizetype from = 0;
    int pause = 0;
    // The map runs in ascending order, so the first cut past the end finishes the loop. Each pause
    // belongs to the piece after its cut: 4:100 on 10 bytes gives 4 at once, then 6 after 100 ms.
    for (auto it = cutAfter.cbegin(); it != cutAfter.cend(); ++it) {
        if (it.key() >= reply.size())
            break;
        out.append({pause, reply.mid(from, it.key() - from)});
        from = it.key();
        pause = it.value();
    }
    out.append({pause, reply.mid(from)});
    return out;
}
