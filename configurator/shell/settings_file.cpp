#include "shell/settings_file.h"

#include "common/whole_file.h"
#include "core/app_state.h"
#include "project/xml_bounds.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr qint64 maxSettingsSize = 1024 * 1024;

// The first child element of that name.
QDomElement child(const QDomElement &parent, const QString &name) {
    return parent.isNull() ? QDomElement() : parent.firstChildElement(name);
}

// The element's text when it holds nothing but text; nullopt otherwise.
std::optional<QString> plainText(const QDomElement &element) {
    if (element.isNull())
        return std::nullopt;
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isText()) // CDATA sections are text nodes too
            return std::nullopt;
        text += n.toText().data();
    }
    return text;
}

std::optional<QString> valueAt(const QDomElement &root, const QString &group, const QString &name) {
    return plainText(child(child(root, group), name));
}

// Characters XML 1.0 cannot hold would make the whole file unreadable at the next start, losing
// every value; they are left out instead.
QString xmlSafe(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text[i];
            out += text[++i];
            continue;
        }
        const bool allowed =
            c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE);
        if (allowed)
            out += text[i];
    }
    return out;
}

void appendValue(QDomDocument &doc, QDomElement &parent, const QString &name, const QString &raw) {
    QDomElement element = doc.createElement(name);
    const QString text = xmlSafe(raw);
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
}

} // namespace

std::optional<Settings> parseSettings(const QByteArray &xml) {
    QDomDocument doc;
    if (xml_bounds::fault(xml) || !doc.setContent(xml))
        return std::nullopt;
    // The root element, not the first node: a declaration or comment before it loses nothing.
    const QDomElement root = doc.documentElement();

    Settings s;
    const Settings defaults;
    s.Project_Name = valueAt(root, "lastproj", "projectname").value_or(defaults.Project_Name);
    s.Last_IP = valueAt(root, "lastipadd", "ipaddress").value_or(defaults.Last_IP);
    s.Language_Name = valueAt(root, "lastlang", "language").value_or(defaults.Language_Name);
    const QDomElement internet = child(root, "lastinternet");
    s.Enable_Internet = plainText(child(internet, "enable_internet")) == QStringLiteral("1");
    s.Enable_Update = plainText(child(internet, "enable_update")) == QStringLiteral("1");
    return s;
}

std::optional<Settings> readSettingsFile(const QString &path) {
    // A folder, a link to nothing or a FIFO in its place counts as no file, without waiting.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSettingsSize)
        return std::nullopt;
    const QByteArray data = file.read(maxSettingsSize + 1);
    if (file.error() != QFileDevice::NoError || data.size() > maxSettingsSize)
        return std::nullopt;
    return parseSettings(data);
}

QByteArray settingsXml(const Settings &settings) {
    QDomDocument doc;
    QDomElement root = doc.createElement("Conf_Settings");
    doc.appendChild(root);
    const auto group = [&](const QString &name) {
        QDomElement g = doc.createElement(name);
        root.appendChild(g);
        return g;
    };
    QDomElement lastproj = group("lastproj");
    appendValue(doc, lastproj, "projectname", settings.Project_Name);
    QDomElement lastipadd = group("lastipadd");
    appendValue(doc, lastipadd, "ipaddress", settings.Last_IP);
    QDomElement lastlang = group("lastlang");
    appendValue(doc, lastlang, "language", settings.Language_Name);
    QDomElement lastinternet = group("lastinternet");
    appendValue(doc, lastinternet, "enable_internet", settings.Enable_Internet ? "1" : "0");
    appendValue(doc, lastinternet, "enable_update", settings.Enable_Update ? "1" : "0");
    return doc.toByteArray(-1);
}

bool writeSettingsFile(const QString &path, const Settings &settings, QString *error) {
    return writeWholeFile(path, settingsXml(settings), error);
}

Settings settingsOf(const AppState &state) {
    return {state.Project_Name, state.Last_IP, state.Language_Name, state.Enable_Internet,
            state.Enable_Update};
}

void applySettings(AppState &state, const Settings &settings) {
    state.Project_Name = settings.Project_Name;
    state.Last_IP = settings.Last_IP;
    state.Language_Name = settings.Language_Name;
    state.Enable_Internet = settings.Enable_Internet;
    state.Enable_Update = settings.Enable_Update;
}

bool Save_Setting(const AppState &state, QString *error) {
    return writeSettingsFile(QDir(state.settingsDir).filePath(settingsFileName), settingsOf(state), error);
}
