#include "editors/ui/tf_pdo_transmit.h"

#include "lang/lang_ids.h"

namespace {

PdoEditorSetup transmitSetup() {
    const QColor id(224, 250, 254);
    const QColor timing(168, 255, 168);
    PdoEditorSetup s;
    s.kind = PdoKind::Transmit;
    s.columns = {
        {80, id, false}, {80, id, false}, {70, timing, true}, {75, timing, false}, {325, Qt::white, false}};
    s.timingColumns = {tpdo_col::OnTimer, tpdo_col::Timer};
    s.mnemonicColumn = tpdo_col::Mnemonic;
    s.mnemonicWidthShown = 325;
    s.mnemonicWidthHidden = 470;
    s.check = &checkTransmitRows;
    s.title = L::TPdo_Title;
    s.desc = L::TPdo_Desc;
    s.ok = L::TPdo_OK;
    s.cancel = L::TPdo_Cancel;
    s.delRow = L::TPdo_Delete_Row;
    s.insRow = L::TPdo_Insert_Row;
    s.headings = {L::TPdo_Col_N,        L::TPdo_Col_Cob_ID, L::TPdo_Col_Dimension,
                  L::TPdo_Col_On_Timer, L::TPdo_Col_Timer,  L::TPdo_Col_Mnemonic};
    s.errRow = L::TPdo_Err_Row;
    s.errCobId = L::TPdo_Err_Cob_ID;
    s.errDimension = L::TPdo_Err_Dimension;
    s.errTiming = L::TPdo_Err_Timer;
    s.deleteQuestion = L::TPdo_Ask_Delete_Row;
    return s;
}

} // namespace

TFPDOTransmit::TFPDOTransmit(AppState &state, WindowServices services, QWidget *parent)
    : PdoEditorWindow(state, services, transmitSetup(), parent) {
    setObjectName(QStringLiteral("FPDOTransmit"));
}
