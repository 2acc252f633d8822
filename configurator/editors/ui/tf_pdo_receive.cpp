#include "editors/ui/tf_pdo_receive.h"

#include "lang/lang_ids.h"

namespace {

PdoEditorSetup receiveSetup() {
    const QColor id(224, 250, 254);
    const QColor timing(168, 255, 168);
    PdoEditorSetup s;
    s.kind = PdoKind::Receive;
    s.columns = {{100, id, false}, {100, id, false}, {100, timing, false}, {330, Qt::white, false}};
    s.timingColumns = {rpdo_col::TimeOut};
    s.mnemonicColumn = rpdo_col::Mnemonic;
    s.mnemonicWidthShown = 330;
    s.mnemonicWidthHidden = 430;
    s.check = &checkReceiveRows;
    s.title = L::RPdo_Title;
    s.desc = L::RPdo_Desc;
    s.ok = L::RPdo_OK;
    s.cancel = L::RPdo_Cancel;
    s.delRow = L::RPdo_Delete_Row;
    s.insRow = L::RPdo_Insert_Row;
    s.headings = {L::RPdo_Col_N, L::RPdo_Col_Cob_ID, L::RPdo_Col_Dimension, L::RPdo_Col_TimeOut,
                  L::RPdo_Col_Mnemonic};
    s.errRow = L::RPdo_Err_Row;
    s.errCobId = L::RPdo_Err_Cob_ID;
    s.errDimension = L::RPdo_Err_Dimension;
    s.errTiming = L::RPdo_Err_TimeOut;
    s.deleteQuestion = L::RPdo_Ask_Delete_Row;
    return s;
}

} // namespace

TFPDOReceive::TFPDOReceive(AppState &state, WindowServices services, QWidget *parent)
    : PdoEditorWindow(state, services, receiveSetup(), parent) {
    setObjectName(QStringLiteral("FPDOReceive"));
}
