#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <optional>

// Bounds on the XML text this program reads (project files, settings), checked before a document
// is built, so that any file accepted is read in well under a second. Qt's reader compares every
// attribute of an element with every other one (one element with 100,000 attributes costs tens
// of seconds), and each node of a document costs far more than its bytes. Our files hold at most
// five attributes per element and a few hundred nodes.
namespace xml_bounds {

inline constexpr int maxAttributes = 64;      // of one element
inline constexpr int maxAllAttributes = 4096; // of the whole document
inline constexpr int maxNodes = 1024;         // elements, comments, instructions, CDATA sections
inline constexpr int maxDepth = 64;

struct Limits {
    int attributes = maxAttributes;
    int allAttributes = maxAllAttributes;
    int nodes = maxNodes;
    int depth = maxDepth;
};

// A CANopen device description (XDD): a stack's demo device holds about 2,000 elements and 3,300
// attributes in 150 KB, vendors' files several times that; these leave room for fifty times the
// demo and still read in well under a second.
inline constexpr Limits deviceDescription{64, 200000, 100000, 64};

// nullopt when the text is well-formed and within the bounds; otherwise "line L, column C: why"
// (the reader's own error text for text that is not well-formed). A document type declaration
// is refused: its entities could hide any amount of work from the count.
std::optional<QString> fault(const QByteArray &bytes, const Limits &limits = Limits());

// The two halves of fault, for a reader that judges each element as it reads it in one pass:
// the count of nodes and attributes over the whole text (before any reader sees it), then each
// start element's depth (from 1) and names.
std::optional<QString> markupFault(const QByteArray &bytes, const Limits &limits);
std::optional<QString> elementFault(const QXmlStreamReader &reader, const QXmlStreamAttributes &attributes,
                                    int depth, const Limits &limits);
// "line L, column C: what", as every fault says where it is.
QString at(qint64 line, qint64 column, const QString &what);

// True when every character can stand in an XML 1.0 document; else badAt is the first that
// cannot.
bool isXmlText(QStringView text, qsizetype *badAt = nullptr);

} // namespace xml_bounds
