/*
 * Puts message boxes on screen in two ways: one waits in a nested event loop and turns the pressed
 * button into an answer, the other opens a box and returns while it is still up. Both take their
 * icon from the same mapping and set the text as plain text, so markup in a message is shown as
 * typed.
 */
#include "common/message_service.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(MessageService::Icon icon) {
    switch (icon) {
    case MessageService::Icon::Error:
        return QMessageBox::Critical;
    case MessageService::Icon::Question:
        return QMessageBox::Question;
    case MessageService::Icon::Information:
        return QMessageBox::Information;
    case MessageService::Icon::Warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageService::Answer MessageBoxService::show(QWidget *parent, Icon icon, const QString &text,
                                               Buttons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(QApplication::applicationName());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(boxIcon(icon));
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Whatever ends the box other than Yes counts as No.
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    if (buttons == Buttons::SaveDiscardCancel) {
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        // Escape or closing the window counts as Cancel, so neither saves nor discards anything.
        box.setEscapeButton(QMessageBox::Cancel);
        const int pressed = box.exec();
        return pressed == QMessageBox::Save      ? Answer::Save
               : pressed == QMessageBox::Discard ? Answer::Discard
                                                 : Answer::Cancel;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

void MessageBoxService::notify(QWidget *parent, Icon icon, const QString &text) {
    const QString title = parent ? parent->window()->windowTitle() : QApplication::applicationName();
    // On the heap because the box outlives this call; WA_DeleteOnClose frees it once the user
    // closes it.
    auto *box = new QMessageBox(boxIcon(icon), title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
