#pragma once

#include <QString>
#include <QStringList>

// Takes a flag (an option without a value) out of an option's operands, where it stands before a
// "--"; true when it was there.
inline bool takeFlag(QStringList &params, const QString &flag) {
    const qsizetype end = params.indexOf(QStringLiteral("--"));
    const qsizetype at = params.indexOf(flag);
    if (at < 0 || (end >= 0 && at > end))
        return false;
    params.removeAt(at);
    return true;
}
