/*
 * Puts the questions to the user through Qt's modal dialogs and returns the answer to the calling
 * window. The static QFileDialog calls report a cancel as an empty name or list, which passes
 * through unchanged. The QInputDialog calls need a separate flag, because their value alone does
 * not tell a cancel from an answer.
 */
#include "look/input_service.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

QString DialogInputService::openFileName(QWidget *parent, const QString &title, const QString &filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QStringList DialogInputService::openFileNames(QWidget *parent, const QString &title, const QString &filter) {
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}

QString DialogInputService::saveFileName(QWidget *parent, const QString &title, const QString &suggested,
                                         const QString &filter) {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

std::optional<QString> DialogInputService::text(QWidget *parent, const QString &title, const QString &label,
                                                const QString &value) {
    // An empty line confirmed with OK is still an answer: it returns an empty string, not nullopt.
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

std::optional<int> DialogInputService::number(QWidget *parent, const QString &title, const QString &label,
                                              int value, int min, int max) {
    bool ok = false;
    const int n = QInputDialog::getInt(parent, title, label, value, min, max, 1, &ok);
    if (!ok)
        return std::nullopt;
    return n;
}
