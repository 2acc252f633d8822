#pragma once

#include <QIcon>

// Small pictures of the editors' buttons, drawn here so no picture file is needed.
QIcon collapseIcon();
QIcon expandIcon();
QIcon okIcon();
QIcon cancelIcon();
QIcon deleteRowIcon();
QIcon insertRowIcon();
