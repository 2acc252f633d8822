/*
 * Gives preset answers to a window's questions and keeps what was asked in order. Answers stay
 * set, so a repeated question gets the same one; left at their defaults they act as a cancelled
 * dialog.
 */
#pragma once

#include "look/input_service.h"

#include <QStringList>

// Test double: answers with the file and the number set beforehand and records the questions.
class RecordingInputService : public InputService {
public:
    QString openFileName(QWidget *, const QString &title, const QString &filter) override {
        questions << title;
        filters << filter;
        return fileName;
    }
    // The filter is not recorded here, so filters can hold fewer entries than questions.
    QStringList openFileNames(QWidget *, const QString &title, const QString &) override {
        questions << title;
        return fileNames;
    }
    QString saveFileName(QWidget *, const QString &title, const QString &suggested, const QString &filter) override {
        questions << title;
        suggestions << suggested;
        filters << filter;
        return saveName;
    }
    // Records the label, where the file questions record the title.
    std::optional<QString> text(QWidget *, const QString &, const QString &label, const QString &) override {
        questions << label;
        return typed;
    }
    std::optional<int> number(QWidget *, const QString &, const QString &label, int, int, int) override {
        questions << label;
        return answer;
    }

    QString fileName;
    QString saveName;
    QStringList suggestions;
    QStringList fileNames;
    std::optional<int> answer;
    std::optional<QString> typed;
    QStringList questions;
    QStringList filters;
};
