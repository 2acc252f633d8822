/*
 * Builds the settings dialog in code, fills it from the ParGen.xml element texts and writes them
 * back when OK passes the check. The constructor creates the controls, then sets up the layout and
 * the language; the values are loaded anew at each showing that the program itself causes.
 * FormShow takes elementTexts() as a snapshot in m_loaded, and On_Change compares the current
 * texts with it to set Is_Change, which Cancel and reject() consult before closing. The same
 * elementTexts() also feeds the check and the save, so all of them see identical values. While
 * code fills the controls, m_loading keeps their signals from counting as user edits.
 */
#include "editors/ui/tf_par_gen.h"

#include "editors/ui/unsaved_edits.h"

#include "core/app_state.h"
#include "editors/ui/editor_files.h"
#include "lang/check_texts.h"
#include "lang/lang_ids.h"
#include "look/form_look.h"
#include "look/icons.h"
#include "project/file_backup.h"
#include "project/int_text.h"
#include "project/pargen_check.h"
#include "project/pargen_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The group width plus this margin on both sides gives the form width: 8 + 296 + 8 = 312.
constexpr int kGroupLeft = 8;
constexpr int kGroupWidth = 296;
// Final height only for the device group; the two larger groups get theirs from
// RePosition_Objects_260 while they are open.
constexpr int kExpandedHeight = 58;
constexpr int kCollapsedHeight = 26;
constexpr int kFormWidth = 312;

// The Qt parent owns the new control and deletes it, here and in the helpers below.
QLineEdit *addEdit(QWidget *parent, const QString &name, const QRect &geometry) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(geometry);
    return e;
}

QLabel *addPlainLabel(QWidget *parent, const QString &name, int x, int y) {
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    // Language texts are shown literally, so a text that looks like markup is not rendered as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    return l;
}

QComboBox *addList(QWidget *parent, const char *name, const QRect &geometry) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(geometry);
    // With no typing allowed, the list's state is just a position or -1, which elementTexts()
    // relies on. It also means there is no inner line edit for findChildren to pick up in
    // buildControls.
    c->setEditable(false);
    return c;
}

QCheckBox *addCheck(QWidget *parent, const char *name, int x, int y, int width) {
    auto *c = new QCheckBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(x, y, width, 20);
    return c;
}

// A list position read from the file: outside the list means no selection.
int listIndex(const QComboBox *list, int position) {
    // For a list of four entries, 0 to 3 pass through, while 4 or -2 gives -1.
    return position >= 0 && position < list->count() ? position : -1;
}

} // namespace

TFParGen::TFParGen(AppState &state, WindowServices services, QWidget *parent)
    : QDialog(parent), m_state(state), m_services(services) {
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    look::applyForm(this);
    buildControls();
    // Must follow buildControls(), because it uses the control pointers without checking them.
    FormCreate();
}

QString TFParGen::text(int index) const {
    return m_state.SL_Lang.value(index);
}

void TFParGen::buildControls() {
    look::addTitlePanel(this, m_state.SW_Code, QString(), kFormWidth);
    // addTitlePanel creates these two labels, and they are found by object name. If a name there
    // changed, the pointer would be null and FormCreate or Set_Lang would crash.
    L_SW_Code = findChild<QLabel *>(QStringLiteral("L_SW_Code"));
    L_SW_Desc = findChild<QLabel *>(QStringLiteral("L_SW_Desc"));

    GB_select_Device = new QGroupBox(this);
    GB_select_Device->setObjectName(QStringLiteral("GB_select_Device"));
    GB_select_Device->setGeometry(kGroupLeft, 70, kGroupWidth, kExpandedHeight);
    CB_Select_Device = addList(GB_select_Device, "CB_Select_Device", QRect(12, 24, 262, 22));

    GB_CANopen = new QGroupBox(this);
    GB_CANopen->setObjectName(QStringLiteral("GB_CANopen"));
    GB_CANopen->setGeometry(kGroupLeft, 134, kGroupWidth, 193);
    L_CANopen_IDDev = addPlainLabel(GB_CANopen, QStringLiteral("L_CANopen_IDDev"), 12, 30);
    E_ID_CANopen = addEdit(GB_CANopen, QStringLiteral("E_ID_CANopen"), QRect(196, 26, 80, 21));
    L_CANopen_Baud = addPlainLabel(GB_CANopen, QStringLiteral("L_CANopen_Baud"), 12, 60);
    CB_Baud_CANopen = addList(GB_CANopen, "CB_Baud_CANopen", QRect(196, 56, 80, 22));
    // The list is filled before its signal is connected further down, so filling it triggers
    // neither On_Change nor a new layout.
    CB_Baud_CANopen->addItems(ParGen::baudRateNames());
    CB_Set_Ope_CANopen = addCheck(GB_CANopen, "CB_Set_Ope_CANopen", 12, 90, 270);
    CB_Net_Ope_CANopen = addCheck(GB_CANopen, "CB_Net_Ope_CANopen", 12, 120, 236);
    E_NO_Delay_CANopen = addEdit(GB_CANopen, QStringLiteral("E_NO_Delay_CANopen"), QRect(246, 119, 30, 21));
    L_CANopen_SDOc_TO = addPlainLabel(GB_CANopen, QStringLiteral("L_CANopen_SDOc_TO"), 12, 160);
    E_SDO_TO_CANopen = addEdit(GB_CANopen, QStringLiteral("E_SDO_TO_CANopen"), QRect(216, 157, 60, 21));

    GB_Ethernet = new QGroupBox(this);
    GB_Ethernet->setObjectName(QStringLiteral("GB_Ethernet"));
    GB_Ethernet->setGeometry(kGroupLeft, 333, kGroupWidth, 259);
    L_Eth_IP = addPlainLabel(GB_Ethernet, QStringLiteral("L_Eth_IP"), 12, 26);
    L_Eth_SM = addPlainLabel(GB_Ethernet, QStringLiteral("L_Eth_SM"), 12, 80);
    CB_Eth_EN_GAT = addCheck(GB_Ethernet, "CB_Eth_EN_GAT", 12, 132, 200);
    // The rows point at the member arrays themselves, so the loop fills E_IP, E_SM and E_GAT in
    // place.
    const struct {
        QLineEdit **edits;
        const char *prefix;
        int top;
    } rows[] = {{E_IP, "E_IP", 44}, {E_SM, "E_SM", 98}, {E_GAT, "E_GAT", 154}};
    for (const auto &row : rows) {
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("%1%2").arg(QLatin1String(row.prefix)).arg(i + 1);
            // Fields start at x = 12, 64, 116 and 168: 40 pixels of edit followed by 12 for the
            // dot.
            row.edits[i] = addEdit(GB_Ethernet, name, QRect(12 + i * 52, row.top, 40, 21));
            row.edits[i]->setAlignment(Qt::AlignCenter);
            row.edits[i]->installEventFilter(this);
            // The order of adding is the order in which the "." key moves on in eventFilter: the
            // address, then the mask, then the gateway.
            m_addressEdits << row.edits[i];
            if (i < 3) {
                auto *dot = new QLabel(QStringLiteral("."), GB_Ethernet);
                dot->setTextFormat(Qt::PlainText);
                dot->setGeometry(12 + i * 52 + 40, row.top, 12, 21);
                dot->setAlignment(Qt::AlignCenter);
            }
        }
    }
    L_Eth_Port = addPlainLabel(GB_Ethernet, QStringLiteral("L_Eth_Port"), 12, 196);
    E_PORT = addEdit(GB_Ethernet, QStringLiteral("E_PORT"), QRect(116, 192, 80, 21));
    L_Eth_Protocol = addPlainLabel(GB_Ethernet, QStringLiteral("L_Eth_Protocol"), 12, 226);
    CB_Eth_Protocol = addList(GB_Ethernet, "CB_Eth_Protocol", QRect(116, 222, 80, 22));
    CB_Eth_Protocol->addItems(ParGen::protocolNames());

    // Holds the addresses of the member pointers, since the buttons do not exist yet and are
    // created through them in the loop.
    const struct {
        QGroupBox *group;
        QPushButton **collapse;
        QPushButton **expande;
        const char *collapseName;
        const char *expandeName;
    } groups[] = {
        {GB_select_Device, &Btn_Select_Device_Collapse, &Btn_Select_Device_Expande,
         "Btn_Select_Device_Collapse", "Btn_Select_Device_Expande"},
        {GB_CANopen, &Btn_CANopen_Collapse, &Btn_CANopen_Expande, "Btn_CANopen_Collapse",
         "Btn_CANopen_Expande"},
        {GB_Ethernet, &Btn_Ethernet_Collapse, &Btn_Ethernet_Expande, "Btn_Ethernet_Collapse",
         "Btn_Ethernet_Expande"},
    };
    // Both buttons of a group sit on the same spot; Collapse_Expand_Creation and openGroup keep
    // just one of them visible.
    for (const auto &g : groups) {
        *g.collapse = new PictureButton(g.group, g.collapseName, QRect(280, 10, 11, 11));
        *g.expande = new PictureButton(g.group, g.expandeName, QRect(280, 10, 11, 11));
        for (QPushButton *b : {*g.collapse, *g.expande}) {
            b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
            b->setIconSize(QSize(11, 11));
            // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit
            // field would then press one.
            b->setAutoDefault(false);
        }
        (*g.collapse)->setIcon(look::collapseIcon());
        (*g.expande)->setIcon(look::expandIcon());
        // The lambdas capture these copies of the pointers, because the table and the loop
        // variable are gone by the time a button is clicked.
        QPushButton *collapse = *g.collapse;
        QPushButton *expande = *g.expande;
        connect(collapse, &QPushButton::clicked, this, [this, collapse] { Btn_GB_Collapse(collapse); });
        connect(expande, &QPushButton::clicked, this, [this, expande] { Btn_GB_Expande(expande); });
    }

    Btn_OK = new PictureButton(this, "Btn_OK", QRect(71, 605, 112, 28));
    Btn_Cancel = new PictureButton(this, "Btn_Cancel", QRect(192, 605, 112, 28));
    Btn_OK->setIcon(look::okIcon());
    Btn_Cancel->setIcon(look::cancelIcon());
    for (QPushButton *b : {Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

    // currentIndexChanged also fires when code sets the index. On_Change then returns early
    // because of m_loading, but the layout step for the device list still runs.
    for (QComboBox *c : {CB_Select_Device, CB_Baud_CANopen, CB_Eth_Protocol})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] {
            On_Change();
            if (c == CB_Select_Device)
                RePosition_Objects_260();
        });
    // Collects the edits by type, so this has to come after the last one is created; an edit added
    // later would not mark the dialog as changed.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    // clicked comes only from the user; setChecked in putTexts does not emit it.
    for (QCheckBox *c : {CB_Set_Ope_CANopen, CB_Net_Ope_CANopen, CB_Eth_EN_GAT})
        connect(c, &QCheckBox::clicked, this, &TFParGen::On_Change);
}

void TFParGen::FormCreate() {
    L_SW_Code->setText(m_state.SW_Code);
    L_SW_Code->adjustSize();
    // The groups stay hidden until Move_GroupBoxs has placed them and shows them again.
    GB_select_Device->hide();
    GB_CANopen->hide();
    GB_Ethernet->hide();
    CB_Select_Device->setCurrentIndex(0);
    // Has to run before Move_GroupBoxs: the layout reads the visible flags, which start as false,
    // and would otherwise leave the open groups at their old height.
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    Set_Lang();
}

// Sets the starting state with all groups open. It touches only the flags and the buttons; sizes
// and positions follow in RePosition_Objects_260.
void TFParGen::Collapse_Expand_Creation() {
    GB_Select_Device_Visible = true;
    GB_CANopen_Visible = true;
    GB_Ethernet_Visible = true;
    for (QPushButton *b : {Btn_Select_Device_Collapse, Btn_CANopen_Collapse, Btn_Ethernet_Collapse}) {
        b->move(280, 10);
        b->show();
    }
    for (QPushButton *b : {Btn_Select_Device_Expande, Btn_CANopen_Expande, Btn_Ethernet_Expande}) {
        b->move(280, 10);
        b->hide();
    }
}

void TFParGen::Move_GroupBoxs() {
    GB_select_Device->move(kGroupLeft, 70);
    GB_select_Device->show();
    RePosition_Objects_260();
}

// Stacks the groups from top to bottom, with each position derived from the group above, so the
// order of the steps matters. With all open: CANopen starts at 70 + 58 + 6 = 134 and is 157 + 21 +
// 15 = 193 high, Ethernet starts at 333 and ends at 592, the buttons go to 605 and the form
// becomes 646 high. Collapsing the device group moves everything below it up by 58 - 26 = 32.
void TFParGen::RePosition_Objects_260() {
    // An open group is sized to its lowest control plus a margin; a collapsed one keeps the height
    // that openGroup gave it.
    if (GB_CANopen_Visible)
        GB_CANopen->resize(kGroupWidth, E_SDO_TO_CANopen->y() + E_SDO_TO_CANopen->height() + 15);
    GB_CANopen->move(kGroupLeft, GB_select_Device->y() + GB_select_Device->height() + 6);
    GB_CANopen->show();
    if (GB_Ethernet_Visible)
        GB_Ethernet->resize(kGroupWidth, CB_Eth_Protocol->y() + CB_Eth_Protocol->height() + 15);
    GB_Ethernet->move(kGroupLeft, GB_CANopen->y() + GB_CANopen->height() + 6);
    GB_Ethernet->show();
    const int bottom = GB_Ethernet->y() + GB_Ethernet->height();
    Btn_OK->move(Btn_OK->x(), bottom + 13);
    Btn_Cancel->move(Btn_Cancel->x(), bottom + 13);
    // The user cannot resize the window, so the form height follows the groups only through this
    // call.
    setFixedSize(kFormWidth, bottom + 54);
}

void TFParGen::Btn_GB_Collapse(QPushButton *button) {
    openGroup(button, false);
}

void TFParGen::Btn_GB_Expande(QPushButton *button) {
    openGroup(button, true);
}

// One group's collapse and expand are mirror images: the clicked button picks the group.
void TFParGen::openGroup(QPushButton *button, bool open) {
    // Inside lists only the controls nearest the title, which are hidden explicitly. The others
    // start lower than the collapsed height of 26 and are simply cut off by the box.
    struct Group {
        QPushButton *collapse;
        QPushButton *expand;
        QGroupBox *box;
        QList<QWidget *> inside;
        // A reference, so assigning to it in the loop changes the dialog's own flag even though
        // the table is const.
        bool &visible;
    };
    const Group groups[] = {
        {Btn_Select_Device_Collapse,
         Btn_Select_Device_Expande,
         GB_select_Device,
         {CB_Select_Device},
         GB_Select_Device_Visible},
        {Btn_CANopen_Collapse,
         Btn_CANopen_Expande,
         GB_CANopen,
         {L_CANopen_IDDev, E_ID_CANopen},
         GB_CANopen_Visible},
        {Btn_Ethernet_Collapse, Btn_Ethernet_Expande, GB_Ethernet, {L_Eth_IP}, GB_Ethernet_Visible},
    };
    for (const Group &g : groups) {
        if (button != (open ? g.expand : g.collapse))
            continue;
        // When opening, 58 is only a first value for CANopen and Ethernet: the layout call at the
        // end replaces it with their full height.
        g.box->resize(kGroupWidth, open ? kExpandedHeight : kCollapsedHeight);
        for (QWidget *w : g.inside)
            w->setVisible(open);
        g.collapse->setVisible(open);
        g.expand->setVisible(!open);
        // Must be set before the layout call below, which would otherwise give a collapsed group
        // its full height again.
        g.visible = open;
    }
    Move_GroupBoxs();
}

void TFParGen::Set_Lang() {
    setWindowTitle(text(L::parGenTitle));
    L_SW_Desc->setText(text(L::parGenDesc));
    L_SW_Desc->adjustSize();
    Btn_OK->setText(text(L::parGenOK));
    Btn_Cancel->setText(text(L::parGenCancel));
    GB_select_Device->setTitle(text(L::parGenSelectDevice));
    {
        // Refilling is no user change.
        const bool wasLoading = m_loading;
        // The earlier value is kept and put back, so a call made during loading does not end the
        // loading state too soon.
        m_loading = true;
        CB_Select_Device->clear();
        for (const DeviceProfiles::Profile &profile : DeviceProfiles::all())
            CB_Select_Device->addItem(text(profile.nameText));
        // A QComboBox selects its first entry when filled from empty. Clearing that leaves the
        // device open until putTexts selects one; meanwhile elementTexts() returns the text last
        // read.
        CB_Select_Device->setCurrentIndex(-1);
        m_loading = wasLoading;
    }
    GB_CANopen->setTitle(text(L::parGenCANopen));
    L_CANopen_IDDev->setText(text(L::parGenDeviceID));
    L_CANopen_Baud->setText(text(L::parGenBaudrate));
    CB_Set_Ope_CANopen->setText(text(L::parGenSetOperational));
    CB_Net_Ope_CANopen->setText(text(L::parGenNetworkStartDelay));
    L_CANopen_SDOc_TO->setText(text(L::parGenSDOTimeOut));
    GB_Ethernet->setTitle(text(L::parGenEthernet));
    L_Eth_IP->setText(text(L::parGenIPAddress));
    L_Eth_SM->setText(text(L::parGenSubnetMask));
    CB_Eth_EN_GAT->setText(text(L::parGenGateway));
    L_Eth_Port->setText(text(L::parGenPort));
    L_Eth_Protocol->setText(text(L::parGenProtocol));
    for (QPushButton *b : {Btn_Select_Device_Collapse, Btn_CANopen_Collapse, Btn_Ethernet_Collapse})
        b->setToolTip(look::plainToolTip(text(L::parGenCollapse)));
    for (QPushButton *b : {Btn_Select_Device_Expande, Btn_CANopen_Expande, Btn_Ethernet_Expande})
        b->setToolTip(look::plainToolTip(text(L::parGenExpand)));
    // The labels are placed by move() without a layout, so they have to be fitted to each new text
    // or it would be cut off.
    for (QLabel *l :
         {L_CANopen_IDDev, L_CANopen_Baud, L_CANopen_SDOc_TO, L_Eth_IP, L_Eth_SM, L_Eth_Port, L_Eth_Protocol})
        l->adjustSize();
}

// Spreads the element texts over the controls. The three list texts are also kept as read, because
// a value outside its list cannot be shown and would otherwise be lost on saving.
void TFParGen::putTexts(const QStringList &t) {
    m_readDeviceType = t.value(ParGen::Device_Type);
    m_readCanBr = t.value(ParGen::CAN_BR);
    m_readEthProto = t.value(ParGen::ETH_Proto);
    CB_Select_Device->setCurrentIndex(listIndex(CB_Select_Device, deviceTypeValue(m_readDeviceType)));
    E_ID_CANopen->setText(t.value(ParGen::CAN_ID));
    // File values start at 1 and list positions at 0: a stored 3 selects position 2, and
    // elementTexts() adds the 1 back.
    CB_Baud_CANopen->setCurrentIndex(listIndex(CB_Baud_CANopen, intTextOr(m_readCanBr, 8) - 1));
    // Exactly "1" sets the box; any other text, empty included, shows as off and is written back
    // as "0".
    CB_Set_Ope_CANopen->setChecked(t.value(ParGen::CAN_Start) == QLatin1String("1"));
    CB_Net_Ope_CANopen->setChecked(t.value(ParGen::CAN_NetStart) == QLatin1String("1"));
    E_NO_Delay_CANopen->setText(t.value(ParGen::CAN_NS_Delay));
    E_SDO_TO_CANopen->setText(t.value(ParGen::CAN_TO));
    // Relies on the four indexes of an address following one another in ParGen.
    for (int i = 0; i < 4; ++i) {
        E_IP[i]->setText(t.value(ParGen::ETH_IP1 + i));
        E_SM[i]->setText(t.value(ParGen::ETH_SM1 + i));
        E_GAT[i]->setText(t.value(ParGen::ETH_GAT1 + i));
    }
    CB_Eth_EN_GAT->setChecked(t.value(ParGen::EN_GAT) == QLatin1String("1"));
    E_PORT->setText(t.value(ParGen::ETH_Port));
    CB_Eth_Protocol->setCurrentIndex(listIndex(CB_Eth_Protocol, intTextOr(m_readEthProto, 0)));
}

// Reverses putTexts. The order must match the ParGen indexes, since the texts are identified by
// position alone: 7 for the device and CANopen, 12 address parts and 3 more for Ethernet make 22.
QStringList TFParGen::elementTexts() const {
    const auto flag = [](const QCheckBox *c) {
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    // A list without a selection gives back the text that was read.
    const auto position = [](const QComboBox *c, int offset, const QString &read) {
        // The offset undoes the shift made in putTexts, 1 for the baud rate and 0 for the other
        // two lists.
        return c->currentIndex() < 0 ? read : QString::number(c->currentIndex() + offset);
    };
    QStringList t;
    t << position(CB_Select_Device, 0, m_readDeviceType) << E_ID_CANopen->text()
      << position(CB_Baud_CANopen, 1, m_readCanBr) << flag(CB_Set_Ope_CANopen) << flag(CB_Net_Ope_CANopen)
      << E_NO_Delay_CANopen->text() << E_SDO_TO_CANopen->text();
    for (QLineEdit *const *row : {E_IP, E_SM, E_GAT})
        for (int i = 0; i < 4; ++i)
            t << row[i]->text();
    t << flag(CB_Eth_EN_GAT) << E_PORT->text() << position(CB_Eth_Protocol, 0, m_readEthProto);
    return t;
}

void TFParGen::FormShow() {
    // Set before the first control is filled, so the signals from putTexts do not reach the
    // comparison with the snapshot of the previous showing.
    m_loading = true;
    // A file that cannot be read must not leave the previous configuration's values in place.
    putTexts(parGenDefaults());
    const ParGenLoad load = loadParGenElements(m_state.File_ParGen);
    // A file that does not exist does not count as unreadable: no message appears and the loaded
    // elements are used. The flag is kept for the save in Btn_OKClick.
    m_fileUnreadable = load.exists && !load.error.isEmpty();
    if (m_fileUnreadable)
        m_services.messages.error(this, load.error);
    else
        putTexts(load.elements);
    // Taken from the controls and not from the file, so a difference that filling alone causes,
    // such as an empty flag becoming "0", does not count as an unsaved edit.
    m_loaded = elementTexts();
    Is_Change = false;
    m_loading = false;
}

void TFParGen::On_Change() {
    if (m_loading)
        return;
    // Compares values instead of recording that something was touched: changing a 5 to 6 and back
    // to 5 leaves the dialog unchanged.
    Is_Change = elementTexts() != m_loaded;
}

bool TFParGen::Controllo_Dati() {
    // Only the first fault is reported. Its number is also the position of its message in the
    // parGen texts, so the two orders have to agree.
    const std::optional<int> fault = firstParGenFault(elementTexts());
    if (!fault)
        return true;
    // The check of a configuration says the same, from the same texts.
    m_services.messages.error(this,
                              configurationCheckTexts(m_state.SL_Lang, m_state.ownTexts).parGen.at(*fault));
    return false;
}

// A failed check or a failed save returns early, which leaves the dialog open with the typed
// values still in it.
void TFParGen::Btn_OKClick() {
    if (!Controllo_Dati())
        return;
    const QString path = m_state.File_ParGen;
    // The helper is told whether the last showing failed to read the file, and the actual write
    // runs inside the lambda. An empty text means success.
    const QString error =
        keepCopyThenSave(path, m_fileUnreadable, [&] { return saveParGenElements(path, elementTexts()); });
    if (!error.isEmpty()) {
        m_services.messages.error(this, error);
        return;
    }
    accept();
}

void TFParGen::Btn_CancelClick() {
    On_Change();
    if (Is_Change && !m_services.messages.ask(this, text(L::parGenAskExitUnsaved)))
        return;
    // Calls the base class directly, because the dialog's own reject() would ask about the same
    // changes a second time.
    QDialog::reject();
}

void TFParGen::reject() {
    // Escape and the close box: what was typed is not lost without a question.
    On_Change();
    if (!Is_Change)
        return QDialog::reject();
    // Saving goes through Btn_OKClick, so a fault in the values still keeps the dialog open.
    // Discarding uses the base reject(), since this one would only ask again.
    saveDiscardOrStay(this, m_services.messages, m_state.ownTexts.value(T::editorSaveChanges),
                      [this] { Btn_OKClick(); }, [this] { QDialog::reject(); });
}

// Centring a form taller than the screen can put its title bar above the top edge; this brings the
// window back to y = 0 so it can still be moved.
void TFParGen::FormActivate() {
    if (y() < 0)
        move(x(), 0);
}

void TFParGen::showEvent(QShowEvent *event) {
    // Centred on the screen, not on the main window that opens it.
    if (!event->spontaneous())
        look::centreOnScreen(this);
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would throw away what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

bool TFParGen::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event) {
    // Tests the typed character and not the key code, so a dot from the numeric keypad works as
    // well.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QLatin1String(".")) {
        // An object that is not one of the twelve address fields gives -1, and the event goes on
        // to the base class.
        const qsizetype i = m_addressEdits.indexOf(qobject_cast<QLineEdit *>(watched));
        if (i >= 0) {
            // From E_IP4 at position 3 the focus goes on to E_SM1 at 4; E_GAT4 at 11 is the last
            // and has no successor.
            if (i + 1 < m_addressEdits.size()) {
                QLineEdit *next = m_addressEdits.at(i + 1);
                // A field that cannot take the focus is not skipped over; the focus then stays
                // where it is. The tab reason makes the line edit select its text, so the next
                // digits replace it.
                if (next->isEnabled() && next->isVisible())
                    next->setFocus(Qt::TabFocusReason);
            }
            // The dot is swallowed even if the focus did not move, so the key never puts one into
            // an address part.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
