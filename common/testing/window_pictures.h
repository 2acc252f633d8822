#pragma once

#include "common/message_service.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

// For the tools that take pictures of windows: message boxes are printed, not waited for.
class PrintingMessageService : public MessageService {
public:
    Answer show(QWidget *, Icon, const QString &text, Buttons) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Answer::Yes;
    }
    void notify(QWidget *, Icon, const QString &text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

// Saves `w` as it is shown now and prints the path written, or why it was not.
inline bool saveWindowPicture(QWidget &w, const QString &path) {
    QApplication::processEvents();
    if (!w.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
