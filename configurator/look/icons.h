#pragma once

#include <QIcon>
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

} // namespace look
