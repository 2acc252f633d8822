#pragma once

#include "update/pinger.h"

#include <QList>
#include <QMutex>
#include <QStringList>

// Answers echoes from a script; the last entry repeats. Records the addresses asked.
class Fake_Pinger : public Pinger {
public:
    struct Step {
        bool sent = true;
        Reply reply = Reply::Empty;
    };

    explicit Fake_Pinger(QList<Step> script = {{true, Reply::Empty}}) : script_(std::move(script)) {}

    bool echo(const QString &address, int, Reply &reply, QString &error) override {
        QMutexLocker lock(&mutex_);
        asked_ << address;
        const Step s = script_.size() > 1 ? script_.takeFirst() : script_.first();
        reply = s.reply;
        if (!s.sent)
            error = QStringLiteral("not permitted");
        return s.sent;
    }

    QStringList asked() const {
        QMutexLocker lock(&mutex_);
        return asked_;
    }

private:
    mutable QMutex mutex_;
    QList<Step> script_;
    QStringList asked_;
};
