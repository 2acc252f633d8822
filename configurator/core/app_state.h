#pragma once

#include <QString>
#include <QStringList>

// The configurator's process-wide values. One instance is made at program entry and handed to
// every window by reference; tests make their own over temporary folders.
struct AppState {
    // Folders. None ends with a separator.
    QString Exe_Dir;
    QString Master_Dir;
    // An installed copy's per-user firmware folder, looked in before Master_Dir; else empty.
    QString userMasterDir;
    QString Projects_Dir;
    QString Language_Dir;
    // Where Fabrikor.xml lives: Exe_Dir, or the per-user folder when Exe_Dir is not writable.
    QString settingsDir;

    // The active configuration; an empty Project_Dir means none is active, while Project_Name
    // may still remember the last one.
    QString Project_Name;
    QString Project_Dir;
    QString File_ParGen;
    QString File_RPDO;
    QString File_TPDO;

    QString Title_Str = QStringLiteral("Vexlor - Configurator SW48260 - CANopen / Ethernet ");
    QString SW_Code = QStringLiteral("SW48260");
    QString SW_Desc = QStringLiteral("CANopen / Ethernet - Converter");

    // Saved in Fabrikor.xml.
    QString Last_IP = QStringLiteral("192.168.2.205");
    QString Language_Name = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;

    // The string table; Lang_Count entries once filled.
    QStringList SL_Lang;
    int Lang_Count = 0;
    // The program's own texts, by T::OwnText; set by the same language files as SL_Lang.
    QStringList ownTexts;
};
