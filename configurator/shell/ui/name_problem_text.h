#pragma once

#include "lang/lang_ids.h"
#include "shell/config_names.h"

#include <QStringList>

// What the configuration dialogs say when a name cannot be used.
inline QString nameProblemText(const QStringList &SL_Lang, config_names::NameProblem problem) {
    switch (problem) {
    case config_names::NameProblem::None:
        return {};
    case config_names::NameProblem::Empty:
        return SL_Lang.value(L::newConfErrEmpty);
    case config_names::NameProblem::FolderExists:
        return SL_Lang.value(L::newConfErrExists);
    default:
        return SL_Lang.value(L::newConfErrCreateFailed);
    }
}
