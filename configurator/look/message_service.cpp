#include "look/message_service.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class BoxService : public MessageService {
public:
    Answer show(QWidget *parent, Icon icon, const QString &text, Buttons buttons) override {
        QMessageBox box(parent);
        box.setWindowTitle(QApplication::applicationName());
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
            return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
};

MessageService *g_override = nullptr;

} // namespace

MessageService &MessageService::instance() {
    static BoxService boxes;
    return g_override ? *g_override : boxes;
}

void MessageService::setInstance(MessageService *service) {
    g_override = service;
}
