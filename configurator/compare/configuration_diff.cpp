/*
 * Compares two sides and lists what it finds: ParGen elements, receive rows, transmit rows, then
 * what was not compared, then notes. compareConfigurations first settles a Scope, which is every
 * field for two folders or only what the images involved can hold. viewed() then brings a folder
 * into the form of the other side's image, and compareParGen and compareTable append their entries
 * to one list, so the order of the calls is the order of the output. Values are judged by kind and
 * not by spelling, while the entries show them as written.
 */
#include "compare/configuration_diff.h"

#include "lang/lang_ids.h"
#include "project/image_layouts.h"
#include "project/int_text.h"
#include "project/line_text.h"
#include "project/pdo_files.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

namespace {

using Image = DeviceProfiles::Image;

// The editor's label of each element of ParGen.xml, in element order.
constexpr std::array<int, ParGen::Count> kElementLabels = {
    L::parGenSelectDevice,   L::parGenDeviceID,          L::parGenBaudrate,
    L::parGenSetOperational, L::parGenNetworkStartDelay, L::parGenNetworkStartDelay,
    L::parGenSDOTimeOut,     L::parGenIPAddress,         L::parGenIPAddress,
    L::parGenIPAddress,      L::parGenIPAddress,         L::parGenSubnetMask,
    L::parGenSubnetMask,     L::parGenSubnetMask,        L::parGenSubnetMask,
    L::parGenGateway,        L::parGenGateway,           L::parGenGateway,
    L::parGenGateway,        L::parGenGateway,           L::parGenPort,
    L::parGenProtocol};

// Number compares by value, Flag by whether the text is exactly "1", OnOff by PdoFiles::isOnTimer,
// Text character by character.
enum class Equal { Number, Flag, OnOff, Text };

// A field of a PDO row as it is compared.
struct RowField {
    const char *name;
    // Two labels let one field serve both tables; a field used in one table only repeats its
    // label.
    int receiveLabel, transmitLabel;
    Equal equal;
    // A plain function pointer, so the lambdas below must not capture anything.
    QString (*value)(const PdoRow &, PdoTable);
};

QString deviceTime(const PdoRow &row, PdoTable table) {
    // Takes the time pdoRowNumbers works out for the row, not the text; a time without a number
    // counts as 0.
    return QString::number(pdoRowNumbers(row, table)[PdoValue::Time].value.value_or(0));
}

// As the files write them, both tables.
const RowField kDimension{"Dimension", L::rPdoColDimension, L::tPdoColDimension, Equal::Number,
                          [](const PdoRow &r, PdoTable) { return r.dimension; }};
const RowField kTimeOut{"TimeOut", L::rPdoColTimeOut, L::rPdoColTimeOut, Equal::Number,
                        [](const PdoRow &r, PdoTable) { return r.timeOut; }};
const RowField kOnTimer{"OnTimer", L::tPdoColOnTimer, L::tPdoColOnTimer, Equal::OnOff,
                        [](const PdoRow &r, PdoTable) { return r.onTimer; }};
const RowField kTimer{"Timer", L::tPdoColTimer, L::tPdoColTimer, Equal::Number,
                      [](const PdoRow &r, PdoTable) { return r.timer; }};
const RowField kMnemonic{"Mnemonic", L::rPdoColMnemonic, L::tPdoColMnemonic, Equal::Text,
                         [](const PdoRow &r, PdoTable) { return r.mnemonic; }};
// As an image holds a row's time: a transmit row's timer counts only while its "On Timer" is on.
const RowField kReceiveTime{"TimeOut", L::rPdoColTimeOut, L::rPdoColTimeOut, Equal::Number, deviceTime};
const RowField kTransmitTime{"Timer", L::tPdoColTimer, L::tPdoColTimer, Equal::Number, deviceTime};

// What is compared: everything the files say, or what the images hold.
struct Scope {
    std::array<bool, ParGen::Count> element{};
    std::array<int, ParGen::Count> switchedBy{}; // the element whose "1" makes it count, or -1
    bool dimension = true;
    // rowFields looks at this only when `words` is off.
    bool time = true;  // as the image holds it
    bool words = true; // two folders: the timing and the mnemonics as written
};

Scope wholeFiles() {
    Scope s;
    s.element.fill(true);
    // -1 stands for no switch. The zeros left by {} would make element 0 the switch of every
    // field, so the array must be filled.
    s.switchedBy.fill(-1);
    return s;
}

bool rowsCarry(Image image, int value) {
    // One table that carries the value is enough, as Scope has a single flag for both tables.
    for (PdoTable t : {PdoTable::Receive, PdoTable::Transmit})
        for (const ImageField &f : ImageLayouts::rowFields(image, t))
            if (f.source == value)
                return true;
    return false;
}

Scope heldBy(Image image) {
    Scope s;
    s.words = false;
    s.switchedBy.fill(-1);
    // Starts from no elements and adds those the image's layout has a place for. Constants and
    // fields without a source have no ParGen element behind them.
    for (const ImageField &f : ImageLayouts::parGenFields(image)) {
        if (f.isConstant() || f.source < 0)
            continue;
        s.element[f.source] = true;
        // A field under a switch brings the switch into the comparison too, so turning it on or
        // off shows as a difference of its own.
        if (f.enabledBy >= 0) {
            s.element[f.enabledBy] = true;
            s.switchedBy[f.source] = f.enabledBy;
        }
    }
    // A bank2.bin goes only to the generation that receives it; a bank.bin with longer tables than
    // its generation holds is taken for another, so it does not say which.
    s.element[ParGen::Device_Type] = image == Image::DeviceParameter;
    s.dimension = rowsCarry(image, PdoValue::Dimension);
    s.time = rowsCarry(image, PdoValue::Time);
    return s;
}

// What two kinds of image have in common: a field counts if both hold it. A switch known to one
// image is enough to make the field depend on it; where both name one, that of x is taken.
Scope both(const Scope &x, const Scope &y) {
    Scope s = x;
    for (int i = 0; i < ParGen::Count; ++i) {
        s.element[i] = x.element[i] && y.element[i];
        s.switchedBy[i] = x.switchedBy[i] >= 0 ? x.switchedBy[i] : y.switchedBy[i];
    }
    s.dimension = x.dimension && y.dimension;
    s.time = x.time && y.time;
    s.words = x.words && y.words;
    return s;
}

// The order here is the order of the differences within a row. Between two folders a Timer changed
// from 100 to 200 while On Timer is off is a difference; against an image it is none, since the
// pair is then compared as one time.
QList<RowField> rowFields(const Scope &s, PdoTable table) {
    QList<RowField> fields;
    if (s.dimension)
        fields << kDimension;
    if (s.words) {
        if (table == PdoTable::Receive)
            fields << kTimeOut;
        else
            fields << kOnTimer << kTimer;
        fields << kMnemonic;
    } else if (s.time) {
        fields << (table == PdoTable::Receive ? kReceiveTime : kTransmitTime);
    }
    return fields;
}

bool equal(Equal how, const QString &x, const QString &y) {
    switch (how) {
    case Equal::Number: {
        // "0x25" and "37" both read as 37 and match. If either text is not a number, the two must
        // be identical, so the same bad text on both sides makes no difference.
        const auto nx = parseIntText(x);
        const auto ny = parseIntText(y);
        return nx && ny ? *nx == *ny : x == y;
    }
    case Equal::Flag: // only "1" checks the editor's box
        // "0", "yes" and an empty text are therefore all equal.
        return (x == QLatin1String("1")) == (y == QLatin1String("1"));
    case Equal::OnOff:
        return PdoFiles::isOnTimer(x) == PdoFiles::isOnTimer(y);
    case Equal::Text:
        return x == y;
    }
    return x == y;
}

// Integer text as written; anything else quoted, so an empty or blank value shows.
QString shown(const QString &text) {
    // A blank around a number is reason enough to quote it, as it would not be seen otherwise. A
    // quote mark inside the text gets a backslash, so the end of the value stays clear.
    if (parseIntText(text) && text.trimmed() == text)
        return text;
    return QLatin1Char('"') + escapeForLine(text).replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
           QLatin1Char('"');
}

QString label(const QStringList &table, int index) {
    // value() gives an empty text for an index outside the table, so a short string table costs
    // the label and nothing more.
    return table.value(index).trimmed();
}

struct KeyedRow {
    QString key;   // for matching
    QString shown; // for people
    // Points into the list given to keyed(), which must outlive the result and stay unchanged.
    const PdoRow *row;
};

QList<KeyedRow> keyed(const QList<PdoRow> &rows) {
    QList<KeyedRow> out;
    QHash<QString, int> seen;
    for (const PdoRow &row : rows) {
        // Rows match by the value of the Cob-ID: "0x1a5" and "421" both get the key n421 and are
        // shown as 0x1a5. The prefixes n and t keep a text from meeting a number.
        const auto n = parseIntText(row.cobId);
        QString key = n ? QStringLiteral("n%1").arg(*n) : QStringLiteral("t") + row.cobId;
        QString name = n && *n >= 0 ? QStringLiteral("0x%1").arg(*n, 0, 16) : shown(row.cobId);
        // Rows that repeat a Cob-ID pair up by occurrence: the second 421 becomes n421#2 and meets
        // the second one on the other side. The count must be taken before the suffix changes the
        // key.
        const int occurrence = ++seen[key];
        if (occurrence > 1) {
            key += QStringLiteral("#%1").arg(occurrence);
            name += QStringLiteral(" #%1").arg(occurrence);
        }
        out << KeyedRow{key, name, &row};
    }
    return out;
}

void compareParGen(const ComparedSide &a, const ComparedSide &b, const Scope &s, const QStringList &table,
                   QList<Difference> &out) {
    const QString file = a.files.parGenName;
    // A file present on one side only gives one entry without values. The elements are still
    // compared below, using the values held for the side without it.
    if (a.hasParGen != b.hasParGen) {
        Difference d;
        d.kind = b.hasParGen ? Difference::Kind::Added : Difference::Kind::Removed;
        d.file = file;
        out << d;
    }
    for (int i = 0; i < ParGen::Count; ++i) {
        if (!s.element[i])
            continue;
        const int switch_ = s.switchedBy[i];
        // Must not be called when switch_ is -1, which is no valid index; the test below checks
        // that first.
        const auto on = [&](const ComparedSide &side) {
            return side.parGen.value(ParGen::Index(switch_)) == QLatin1String("1");
        };
        // What an image's switch turns off it does not hold.
        if (switch_ >= 0 && !on(a) && !on(b))
            continue;
        const QString x = a.parGen.value(ParGen::Index(i));
        const QString y = b.parGen.value(ParGen::Index(i));
        // These three are compared as check boxes, so "0" and an empty text count alike.
        const bool flag = i == ParGen::CAN_Start || i == ParGen::CAN_NetStart || i == ParGen::EN_GAT;
        if (equal(flag ? Equal::Flag : Equal::Number, x, y))
            continue;
        Difference d;
        d.file = file;
        d.field = ParGen::names()[i];
        d.label = label(table, kElementLabels[i]);
        d.a = shown(x);
        d.b = shown(y);
        out << d;
    }
}

// Goes through A's rows for changed and removed ones, then through B's for added ones. Rows meet
// by key and not by position, so an inserted row does not make all rows after it differ.
void compareTable(const ComparedSide &a, const ComparedSide &b, PdoTable table, const Scope &s,
                  const QStringList &labels, QList<Difference> &out) {
    const QString file = table == PdoTable::Receive ? a.files.rpdoName : a.files.tpdoName;
    const QList<RowField> fields = rowFields(s, table);
    const QList<KeyedRow> rowsA = keyed(a.rows(table));
    const QList<KeyedRow> rowsB = keyed(b.rows(table));
    auto find = [](const QList<KeyedRow> &rows, const QString &key) -> const KeyedRow * {
        for (const KeyedRow &r : rows)
            if (r.key == key)
                return &r;
        return nullptr;
    };
    auto whole = [&](Difference::Kind kind, const KeyedRow &r) {
        Difference d;
        d.kind = kind;
        d.file = file;
        d.row = r.shown;
        for (const RowField &f : fields)
            d.values << qMakePair(QString::fromLatin1(f.name), shown(f.value(*r.row, table)));
        out << d;
    };
    // Both lists take only rows found on both sides, so adding or removing a row is not a new
    // order. With 0x1, 0x2, 0x3 in A and 0x3, 0x1 in B, 0x2 is removed, and the orders "0x1, 0x3"
    // and "0x3, 0x1" differ.
    QStringList orderA, orderB;
    for (const KeyedRow &ra : rowsA) {
        const KeyedRow *rb = find(rowsB, ra.key);
        if (!rb) {
            whole(Difference::Kind::Removed, ra);
            continue;
        }
        orderA << ra.shown;
        for (const RowField &f : fields) {
            const QString x = f.value(*ra.row, table);
            const QString y = f.value(*rb->row, table);
            if (equal(f.equal, x, y))
                continue;
            Difference d;
            d.file = file;
            d.row = ra.shown;
            d.field = QString::fromLatin1(f.name);
            d.label = label(labels, table == PdoTable::Receive ? f.receiveLabel : f.transmitLabel);
            d.a = shown(x);
            d.b = shown(y);
            out << d;
        }
    }
    for (const KeyedRow &rb : rowsB) {
        if (find(rowsA, rb.key))
            orderB << rb.shown;
        else
            whole(Difference::Kind::Added, rb);
    }
    if (orderA != orderB) {
        Difference d;
        d.kind = Difference::Kind::Order;
        d.file = file;
        d.orderA = orderA;
        d.orderB = orderB;
        out << d;
    }
}

// Gets the scope of one image and not the combined one, so a bank.bin against a bank2.bin gives an
// entry for each with its own gaps. The mnemonic is named for both, as rowFields compares it only
// between two folders.
Difference notHeld(Image image, const Scope &s) {
    Difference d;
    d.kind = Difference::Kind::NotCompared;
    d.image = DeviceProfiles::imageFileName(image);
    for (int i = 0; i < ParGen::Count; ++i)
        if (!s.element[i])
            d.names << ParGen::names()[i];
    if (!s.time)
        d.names << QString::fromLatin1(kTimeOut.name) << QString::fromLatin1(kOnTimer.name)
                << QString::fromLatin1(kTimer.name);
    d.names << QString::fromLatin1(kMnemonic.name);
    return d;
}

// A folder against an image: the folder as that image would hold it, or as written when it does
// not build into one.
ComparedSide viewed(const ComparedSide &side, const QString &name, std::optional<Image> image,
                    QList<Difference> &out) {
    // An image is already in its own form, and without an image on the other side a folder is
    // compared as written.
    if (side.image || !image)
        return side;
    QString why;
    if (auto held = asImageHolds(side, *image, &why))
        return *held;
    // A folder that does not build does not stop the comparison. It goes on with the values as
    // written, still within the image's scope, and the note carries the side and the reason.
    Difference d;
    d.kind = Difference::Kind::Note;
    d.image = DeviceProfiles::imageFileName(*image);
    d.a = name;
    d.b = why;
    out << d;
    return side;
}

} // namespace

bool ConfigurationDiff::same() const {
    return differenceCount() == 0;
}

// Counts Changed, Added and Removed entries. A new row order, a list of fields not compared or a
// note leaves same() true.
int ConfigurationDiff::differenceCount() const {
    return int(
        std::count_if(entries.begin(), entries.end(), [](const Difference &d) { return d.differs(); }));
}

ConfigurationDiff compareConfigurations(const ComparedSide &a, const ComparedSide &b,
                                        const QStringList &table) {
    ConfigurationDiff diff;
    Scope scope = wholeFiles();
    QList<Image> images;
    for (const ComparedSide *side : {&a, &b})
        if (side->image && !images.contains(*side->image)) {
            // The first image's scope takes the place of the one for whole files; a second image
            // of another kind narrows it. Two images of one kind are listed once and so give one
            // entry for what they do not hold.
            images << *side->image;
            scope = images.size() == 1 ? heldBy(*side->image) : both(scope, heldBy(*side->image));
        }
    QList<Difference> notes;
    // Each side is viewed in the form of the other side's image, hence b.image for a. The notes
    // arise here but are collected apart, so that they can come last.
    const ComparedSide x = viewed(a, QStringLiteral("A"), b.image, notes);
    const ComparedSide y = viewed(b, QStringLiteral("B"), a.image, notes);
    compareParGen(x, y, scope, table, diff.entries);
    compareTable(x, y, PdoTable::Receive, scope, table, diff.entries);
    compareTable(x, y, PdoTable::Transmit, scope, table, diff.entries);
    for (Image image : images)
        diff.entries << notHeld(image, heldBy(image));
    diff.entries << notes;
    return diff;
}
