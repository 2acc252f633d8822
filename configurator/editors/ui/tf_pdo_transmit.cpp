/*
 * Describes the transmit PDO table as a PdoEditorSetup and hands it to the PdoEditorWindow base,
 * so the class itself only adds an object name.
 */
#include "editors/ui/tf_pdo_transmit.h"

#include "lang/lang_ids.h"

namespace {

PdoEditorSetup transmitSetup() {
    const QColor id(224, 250, 254);
    const QColor timing(168, 255, 168);
    PdoEditorSetup s;
    s.kind = PdoTable::Transmit;
    // Five entries for six headings: tPdoColN has none, and the widths follow the headings after
    // it.
    s.columns = {
        {80, id, false}, {80, id, false}, {70, timing, true}, {75, timing, false}, {325, Qt::white, false}};
    s.timingColumns = {tpdo_col::OnTimer, tpdo_col::Timer};
    s.mnemonicColumn = tpdo_col::Mnemonic;
    s.mnemonicWidthShown = 325;
    // The two timing columns are 70 and 75 wide, so 325 + 145 = 470 keeps the total at 630 when
    // both are hidden.
    s.mnemonicWidthHidden = 470;
    s.check = &checkTransmitRows;
    s.title = L::tPdoTitle;
    s.desc = L::tPdoDesc;
    s.ok = L::tPdoOK;
    s.cancel = L::tPdoCancel;
    s.delRow = L::tPdoDeleteRow;
    s.insRow = L::tPdoInsertRow;
    s.headings = {L::tPdoColN,       L::tPdoColCobID, L::tPdoColDimension,
                  L::tPdoColOnTimer, L::tPdoColTimer, L::tPdoColMnemonic};
    s.errRow = L::tPdoErrRow;
    s.deleteQuestion = L::tPdoAskDeleteRow;
    return s;
}

} // namespace

TFPDOTransmit::TFPDOTransmit(AppState &state, WindowServices services, QWidget *parent)
    : PdoEditorWindow(state, services, transmitSetup(), parent) {
    setObjectName(QStringLiteral("FPDOTransmit"));
}
