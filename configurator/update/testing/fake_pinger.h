/*
 * Plays a script of ping results to the code under test: an echo records its address, uses up one
 * step and returns it, with one mutex guarding script and record.
 */
#pragma once

#include "update/pinger.h"

#include <QList>
#include <QMutex>
#include <QStringList>

// Answers echoes from a script; the last entry repeats. Records the addresses asked.
class FakePinger : public Pinger {
public:
    struct Step {
        bool sent = true;
        Reply reply = Reply::Empty;
    };

    explicit FakePinger(QList<Step> script = {{true, Reply::Empty}}) : m_script(std::move(script)) {}

    bool echo(const QString &address, int, Reply &reply, QString &error) override {
        QMutexLocker lock(&m_mutex);
        m_asked << address;
        // The last step is copied, not taken, so {Data, Empty} gives Data once and Empty from then
        // on. The script must hold at least one step, as first() needs one.
        const Step s = m_script.size() > 1 ? m_script.takeFirst() : m_script.first();
        reply = s.reply;
        if (!s.sent)
            error = QStringLiteral("not permitted");
        return s.sent;
    }

    QStringList asked() const {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }

private:
    mutable QMutex m_mutex;
    QList<Step> m_script;
    QStringList m_asked;
};
