#pragma once

#include "editors/ui/pdo_editor_window.h"

// The transmit PDO table of the active configuration (Transmit_Pdo.xml).
class TFPDOTransmit : public PdoEditorWindow {
    Q_OBJECT
public:
    TFPDOTransmit(AppState &state, WindowServices services, QWidget *parent = nullptr);
};
