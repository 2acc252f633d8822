/*
 * Describes the receive PDO table as a PdoEditorSetup, with its columns, row check and texts, and
 * hands it to the PdoEditorWindow base, so the class itself only adds an object name.
 */
#include "editors/ui/tf_pdo_receive.h"

#include "lang/lang_ids.h"

namespace {

PdoEditorSetup receiveSetup() {
    const QColor id(224, 250, 254);
    const QColor timing(168, 255, 168);
    PdoEditorSetup s;
    s.kind = PdoTable::Receive;
    s.columns = {{100, id, false}, {100, id, false}, {100, timing, false}, {330, Qt::white, false}};
    s.timingColumns = {rpdo_col::TimeOut};
    s.mnemonicColumn = rpdo_col::Mnemonic;
    s.mnemonicWidthShown = 330;
    // 330 plus the 100 of the one timing column: the mnemonic takes over its room when it is
    // hidden, and the total stays 630.
    s.mnemonicWidthHidden = 430;
    s.check = &checkReceiveRows;
    s.title = L::rPdoTitle;
    s.desc = L::rPdoDesc;
    s.ok = L::rPdoOK;
    s.cancel = L::rPdoCancel;
    s.delRow = L::rPdoDeleteRow;
    s.insRow = L::rPdoInsertRow;
    s.headings = {L::rPdoColN, L::rPdoColCobID, L::rPdoColDimension, L::rPdoColTimeOut, L::rPdoColMnemonic};
    s.errRow = L::rPdoErrRow;
    s.deleteQuestion = L::rPdoAskDeleteRow;
    return s;
}

} // namespace

TFPDOReceive::TFPDOReceive(AppState &state, WindowServices services, QWidget *parent)
    : PdoEditorWindow(state, services, receiveSetup(), parent) {
    setObjectName(QStringLiteral("FPDOReceive"));
}
