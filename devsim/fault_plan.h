#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <random>
#include <utility>

// Which replies the simulator spoils, and how. Replies are numbered like the frames they
// answer: the first frame received (good or bad) is 1.
class FaultPlan {
public:
    enum class Fault { None, BadChecksum, DropByte, GarbleByte };

    QSet<int> badChecksum;
    QSet<int> dropByte;
    QSet<int> garbleByte;
    double randomRate = 0.0;  // chance that a reply not named above gets a random fault
    int silentFrom = 0;       // from this frame on nothing is answered; 0 = never
    int closeAt = 0;          // the port is closed instead of answering this frame; 0 = never
    int splitPieces = 1;      // every reply goes out in this many pieces
    int splitPauseMs = 0;     // with this pause between pieces
    QMap<int, int> cutAfter;  // character -> ms: every reply pauses this long after so many characters
    QMap<int, int> lateReply; // frame -> ms: its answer leaves this much later
    int lateAcksMs = 0;       // every acknowledgement (good or not) leaves this much later
    QSet<int> loseFrame;      // these frames are lost on the line: neither carried out nor answered

    void seed(quint32 s) { m_rng.seed(s); }
    Fault faultFor(int frame);

    // "3,7,12" -> {3, 7, 12}; false on anything else.
    static bool parseList(const QString &text, QSet<int> *out);
    // "3:600,9:11500" -> {3: 600, 9: 11500}; false on anything else.
    static bool parseDelays(const QString &text, QMap<int, int> *out);
    // How much later than at once the answer to this frame leaves.
    int delayFor(int frame, bool acknowledgement) const;

    // The reply with the fault applied. A spoiled acknowledgement no longer reads "O.K.".
    static QByteArray apply(Fault f, const QByteArray &reply);
    // The reply cut into `pieces` parts of nearly equal size (at most one per byte).
    static QList<QByteArray> split(const QByteArray &reply, int pieces);
    // The reply cut after the characters named in cutAfter: the pieces, and the pause before each
    // (none before the first). Cuts at or past the reply's end are left out.
    QList<std::pair<int, QByteArray>> cut(const QByteArray &reply) const;

private:
    std::mt19937 m_rng{48260};
};
