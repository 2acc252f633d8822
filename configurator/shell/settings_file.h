#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct AppState;

// The five values of Fabrikor.xml, each with its default.
struct Settings {
    QString Project_Name;
    QString Last_IP = QStringLiteral("192.168.2.205");
    QString Language_Name = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;
};

inline constexpr auto settingsFileName = "Fabrikor.xml";

// Each value on its own, falling back to its default; nullopt when the bytes are not well-formed
// XML (the file then counts as missing).
std::optional<Settings> parseSettings(const QByteArray &xml);

// nullopt when the file is missing, unreadable or not well-formed XML.
std::optional<Settings> readSettingsFile(const QString &path);

// One line, no declaration, elements in their fixed order.
QByteArray settingsXml(const Settings &settings);

// Replaces the file atomically; on failure the old file stays and error says why.
bool writeSettingsFile(const QString &path, const Settings &settings, QString *error = nullptr);

Settings settingsOf(const AppState &state);
void applySettings(AppState &state, const Settings &settings);

// Writes the state's settings to settingsDir/Fabrikor.xml.
bool Save_Setting(const AppState &state, QString *error = nullptr);
