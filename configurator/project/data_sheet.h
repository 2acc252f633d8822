#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <optional>

// A CANopen electronic data sheet (EDS) or device configuration file (DCF) in its INI form, read
// as far as the PDOs and the bus need: sections, their keys (case does not matter) and the line of
// each; objects outside 0x1400 to 0x1BFF and sections no reader asks for are checked, not kept. The
// XML form is read into the same shape (device_description_xml.h).
class DataSheet {
public:
    // Data sheets of real devices are a few hundred kilobytes at most.
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

    struct Value {
        QString text;
        int line = 0;
    };
    struct Section {
        int line = 0;               // of its heading
        QHash<QString, Value> keys; // keys in lower case
    };

    DataSheet() = default;
    // An empty sheet for a reader of another form to fill.
    explicit DataSheet(const QString &fileName) : m_fileName(fileName) {}

    // The file's name goes into every message ("NAME:LINE: what").
    static std::optional<DataSheet> parse(const QByteArray &bytes, const QString &fileName, QString *error);
    // The INI form as it streams in: only the sections the PDO readers ask for keep their keys,
    // so a sheet's memory is that of its PDOs, however many other objects it describes.
    static std::optional<DataSheet> parse(QIODevice &in, const QString &fileName, QString *error);
    // The INI form or the XML form (XDD, XPD), told apart by content, not by the file's name.
    static std::optional<DataSheet> parseEither(const QByteArray &bytes, const QString &fileName,
                                                QString *error);
    static std::optional<DataSheet> read(const QString &path, QString *error);

    // Null when the object's or the section's name is taken already. The pointer lasts until the
    // next section is added.
    Section *addObject(int index, int subIndex, int line);
    Section *addSection(const QString &name, int line);

    QString fileName() const { return m_fileName; }
    const Section *section(const QString &name) const;
    Section *section(const QString &name);
    // An object's section: [IIII] for sub-index -1, else [IIIIsubS] however S is written.
    const Section *object(int index, int subIndex = -1) const;
    Section *object(int index, int subIndex = -1);
    // Whether the object or any of its sub-indices has a section.
    bool describes(int index) const;
    bool describesAnyPdo() const { return !m_described.isEmpty(); }
    const Value *value(const QString &section, const QString &key) const;

    // A message about a line of this file.
    QString at(int line, const QString &what) const;

private:
    QString m_fileName;
    QHash<QString, Section> m_sections; // other sections, by name in lower case
    QHash<quint32, Section> m_objects;  // index << 9 | (sub-index + 1); 0 for the object itself
    QHash<int, bool> m_described;
};

// A number as the data sheets write it: decimal, 0x hex or 0-led octal, with "$NODEID" added
// before or after it with "+". Empty when it is not one; *usesNodeId tells whether it needed
// the node ID (which counts 0 while nodeId is empty).
std::optional<quint32> dataSheetNumber(const QString &text, std::optional<int> nodeId, bool *usesNodeId,
                                       QString *why);
