#pragma once

#include <QString>

// Qt's own texts (the buttons of every message box, the file dialogs) in the language Qt names by
// code ("de"), so that a window is not half English. English, Qt's own, where Qt has no
// translation for it or the translations are not installed; false then. Needs the application
// object, and replaces the translation an earlier call installed.
bool applyQtTranslations(const QString &code);
