#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// What a window asks of the user beyond a message box: a file to open, a number. Tests answer
// in place of the dialogs.
class InputService {
public:
    virtual ~InputService() = default;
    // Empty when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &filter) = 0;
    // One or more files; empty when the user cancels.
    virtual QStringList openFileNames(QWidget *parent, const QString &title, const QString &filter) = 0;
    // A file to write, starting from `suggested`; empty when the user cancels.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &suggested,
                                 const QString &filter) = 0;
    // A line of text, starting from `value`; empty when the user cancels.
    virtual std::optional<QString> text(QWidget *parent, const QString &title, const QString &label,
                                        const QString &value) = 0;
    // A whole number from min to max; empty when the user cancels.
    virtual std::optional<int> number(QWidget *parent, const QString &title, const QString &label, int value,
                                      int min, int max) = 0;
};

// The real dialogs.
class DialogInputService : public InputService {
public:
    QString openFileName(QWidget *parent, const QString &title, const QString &filter) override;
    QStringList openFileNames(QWidget *parent, const QString &title, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &suggested,
                         const QString &filter) override;
    std::optional<QString> text(QWidget *parent, const QString &title, const QString &label,
                                const QString &value) override;
    std::optional<int> number(QWidget *parent, const QString &title, const QString &label, int value, int min,
                              int max) override;
};
