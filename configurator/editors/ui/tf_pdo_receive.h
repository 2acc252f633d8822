#pragma once

#include "editors/ui/pdo_editor_window.h"

// The receive PDO table of the active configuration (rpdodef.xml).
class TFPDOReceive : public PdoEditorWindow {
    Q_OBJECT
public:
    TFPDOReceive(AppState &state, WindowServices services, QWidget *parent = nullptr);
};
