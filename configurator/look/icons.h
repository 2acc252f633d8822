#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The configurator's own pictures, drawn in code so nothing is looked up on disk.
namespace look {

enum class IconKind {
    Info,
    Options,
    Close,
    New,
    Open,
    Communication,
    ReceivePdo,
    TransmitPdo,
    Update,
    Ok,
    Cancel,
    Previous,
    Next,
    CheckUpdate,
    Insert,
    Delete,
    Ping,
};

QIcon icon(IconKind kind);

// The maker's logo, `size` pixels square.
QPixmap logo(int size = 81);

// The editors' small buttons: an 11 pixel box with a minus or a plus for a group's collapse and
// expand, and 16 pixel strokes for OK, Cancel and a table row's delete and insert.
QIcon collapseIcon();
QIcon expandIcon();
QIcon okIcon();
QIcon cancelIcon();
QIcon deleteRowIcon();
QIcon insertRowIcon();

// The flags of the shipped languages, and the neutral one for a language without its own.
enum class FlagKind { German, French, Italian, Spanish, Default };

// A flag as the language page shows it: 48 x 48 without alpha, the flag on a field of
// flagTransparentColour(), which the page takes from the bottom-left pixel and leaves out.
QImage flag(FlagKind kind);
QColor flagTransparentColour();

} // namespace look
