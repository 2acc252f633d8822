#pragma once

#include <QObject>

// Swallows user input everywhere for its lifetime, so that during a bounded wait with events
// running the windows repaint but take no clicks or keys: nothing can start a second wait or
// close a window under it. The window system's close box is swallowed too; the program's own
// closes still pass.
class InputBlocker : public QObject {
public:
    InputBlocker();
    ~InputBlocker() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
