#include "look/input_service.h"

#include <QFileDialog>
#include <QInputDialog>

QString DialogInputService::openFileName(QWidget *parent, const QString &title, const QString &filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QStringList DialogInputService::openFileNames(QWidget *parent, const QString &title, const QString &filter) {
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}

std::optional<int> DialogInputService::number(QWidget *parent, const QString &title, const QString &label,
                                              int value, int min, int max) {
    bool ok = false;
    const int n = QInputDialog::getInt(parent, title, label, value, min, max, 1, &ok);
    if (!ok)
        return std::nullopt;
    return n;
}
