#pragma once

#include <QString>

class QWidget;

// Every message box of the configurator and the updaters goes through here, so tests can read
// the text and give the answer without a box on screen.
class MessageService {
public:
    enum class Icon { Error, Question, Information, Warning };
    enum class Buttons { Ok, YesNo, SaveDiscardCancel };
    enum class Answer { Ok, Yes, No, Save, Discard, Cancel };

    virtual ~MessageService() = default;
    virtual Answer show(QWidget *parent, Icon icon, const QString &text, Buttons buttons) = 0;
    // Shows the text with an OK button and returns at once: what runs behind the box goes on.
    virtual void notify(QWidget *parent, Icon icon, const QString &text) = 0;

    void error(QWidget *parent, const QString &text) { show(parent, Icon::Error, text, Buttons::Ok); }
    void information(QWidget *parent, const QString &text) {
        show(parent, Icon::Information, text, Buttons::Ok);
    }
    // A question with Yes and No; true for Yes.
    bool ask(QWidget *parent, const QString &text) {
        return show(parent, Icon::Question, text, Buttons::YesNo) == Answer::Yes;
    }
    // Before unsaved changes would be lost: Save, Discard or Cancel (stay).
    Answer askToSave(QWidget *parent, const QString &text) {
        return show(parent, Icon::Question, text, Buttons::SaveDiscardCancel);
    }
};

// The real one: a modal box titled with the application's name; a box that does not wait is
// titled as the window it stands over.
class MessageBoxService : public MessageService {
public:
    Answer show(QWidget *parent, Icon icon, const QString &text, Buttons buttons) override;
    void notify(QWidget *parent, Icon icon, const QString &text) override;
};
