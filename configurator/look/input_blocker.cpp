/*
 * Drops user input for the whole application while an instance lives; the constructor and
 * destructor install and remove the filter, so the application object must exist at both moments.
 */
#include "look/input_blocker.h"

#include <QCoreApplication>
#include <QEvent>

InputBlocker::InputBlocker() {
    QCoreApplication::instance()->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject *, QEvent *e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    case QEvent::Close:
        // A spontaneous close comes from the window system and is dropped; the program's own
        // close() is not spontaneous and passes.
        return e->spontaneous();
    default:
        return false;
    }
}
