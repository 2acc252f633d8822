#pragma once

#include "common/message_service.h"

#include <QString>
#include <functional>

class QWidget;

// Escape or the close box while an editor holds unsaved edits: the user saves them, drops them,
// or stays in the editor.
inline void saveDiscardOrStay(QWidget *editor, MessageService &messages, const QString &question,
                              const std::function<void()> &save, const std::function<void()> &discard) {
    switch (messages.askToSave(editor, question)) {
    case MessageService::Answer::Save:
        save();
        break;
    case MessageService::Answer::Discard:
        discard();
        break;
    default:
        break;
    }
}
