/*
 * Shows one modal message box and turns the button pressed into an Answer, blocking until the user
 * has chosen.
 */
#include "look/message_service.h"

#include <QApplication>
#include <QMessageBox>

MessageService::Answer MessageBoxService::show(QWidget *parent, Icon icon, const QString &text,
                                               Buttons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(QApplication::applicationName());
    // Plain text keeps Qt from reading angle brackets in a message as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Whatever is not Yes counts as No, so closing the box does not agree to anything.
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}
