/*
 * Appends each box to a list in call order and returns at once, giving questions an answer the
 * test chose beforehand. The answer for unsaved changes is separate, so a test can say Yes
 * elsewhere and still stay.
 */
#pragma once

#include "common/message_service.h"

#include <QList>

// Test double: records every box and answers questions with `answer`.
class RecordingMessageService : public MessageService {
public:
    struct Box {
        Icon icon;
        QString text;
        Buttons buttons;
    };

    Answer show(QWidget *, Icon icon, const QString &text, Buttons buttons) override {
        boxes.append({icon, text, buttons});
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        if (buttons == Buttons::SaveDiscardCancel)
            return leaving;
        return answer;
    }

    void notify(QWidget *, Icon icon, const QString &text) override {
        // Logged as an OK box, so the list does not tell it from show() with Buttons::Ok.
        boxes.append({icon, text, Buttons::Ok});
    }

    QStringList texts() const {
        QStringList out;
        for (const Box &b : boxes)
            out << b.text;
        return out;
    }

    QList<Box> boxes;
    Answer answer = Answer::Yes;
    Answer leaving = Answer::Cancel; // the answer before unsaved changes are lost
};
