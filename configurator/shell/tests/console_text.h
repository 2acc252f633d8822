#pragma once

#include <QByteArray>
#include <QString>

// What a program printed, its lines ending in "\n": Windows' console ends them in "\r\n".
inline QString consoleText(const QByteArray &bytes) {
    QString text = QString::fromUtf8(bytes);
#ifdef Q_OS_WIN
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    return text;
}
