#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// What every command of SW48260's command line shares: its exit codes, its usage error and how
// it reads its operands and its configuration folder.
inline constexpr int exitOk = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitUsage = 2;

// "SW48260: message" and the hint to --help; returns exitUsage.
int usageError(QTextStream &err, const QString &message);

// An option's operands and its own options (each taking one value), as given.
struct Operands {
    QStringList positional;
    QHash<QString, QString> options;
};

// Empty, with *code set and the usage error said, when an option is unknown or lacks its value.
std::optional<Operands> splitOperands(const QString &option, const QStringList &params,
                                      const QStringList &known, QTextStream &err, int *code);

// Every option that takes a configuration folder refuses one it cannot read, as a usage error.
bool usableFolder(const QString &dir, QTextStream &err, int *code);
