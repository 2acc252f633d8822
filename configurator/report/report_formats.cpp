/*
 * Turns the report's sections into the bytes of a single HTML or PDF file, without writing it.
 * Both formats use the same bodies, style and map, and differ in how they break pages and add the
 * picture. HTML leaves the breaks to CSS and carries the map as an embedded PNG. The PDF lays each
 * section out as its own document, paints it page by page and draws the map as vectors below the
 * heading.
 */
#include "report/report_formats.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

namespace {

// Sharp on paper and on a high-density screen.
constexpr qreal kPictureScale = 3;
// Layout, page size and drawing all have to use this one resolution. The A4 page less its margins
// is 174 by 265 mm, about 2055 by 3130 pixels.
constexpr int kPdfResolution = 300;

// Ligatures would turn "fi" and the "ff" of a digest into one sign, which a reader of the PDF's
// text (or a search in it) no longer finds; Qt sets none where letters are spaced.
QFont unligatedFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    return font;
}

QString wholePage(const QString &body) {
    return QStringLiteral("<html><head><title></title></head><body>") + body + QStringLiteral("</body></html>");
}

} // namespace

QByteArray reportHtml(const ReportContent &content) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"") +
                   content.language.toHtmlEscaped() + QStringLiteral("\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>") +
                   content.title.toHtmlEscaped() + QStringLiteral("</title>\n<style>\n") + reportStyle() +
                   QStringLiteral("</style>\n</head>\n<body>\n");
    for (qsizetype i = 0; i < content.sections.size(); ++i) {
        const ReportContent::Section &section = content.sections[i];
        html += i == 0 ? QStringLiteral("<div class=\"first\">") : QStringLiteral("<div class=\"page\">");
        html += section.body; // written by an XML writer, so already well formed
        if (section.map) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            pdoMapImage(content.map, kPictureScale).save(&buffer, "PNG");
            const QSizeF size = pdoMapSize(content.map);
            // The width and height are in the picture's units, so 1620 pixels are shown 540 wide
            // and stay sharp. The words go in last, when no place is left that a "%" in a name
            // could disturb.
            html += QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\" alt=\"%4\"/>")
                        .arg(QString::fromLatin1(png.toBase64()))
                        .arg(qRound(size.width()))
                        .arg(qRound(size.height()))
                        .arg(pdoMapWords(content.map).toHtmlEscaped());
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

QByteArray reportPdf(const ReportContent &content) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPdfResolution);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                  QPageLayout::Millimeter));
    pdf.setTitle(content.title);
    pdf.setCreator(QStringLiteral("SW48260"));
    QPainter painter(&pdf);
    const QSizeF page = pdf.pageLayout().paintRectPixels(kPdfResolution).size();
    bool first = true;
    for (const ReportContent::Section &section : content.sections) {
        // The painter has already begun the first page, so only later sections ask for a new one.
        if (!first)
            pdf.newPage();
        first = false;
        QTextDocument doc;
        // Makes point sizes count at the PDF's resolution; at a screen's resolution the text would
        // come out tiny.
        doc.documentLayout()->setPaintDevice(&pdf);
        // Has to precede setHtml, since the style sheet is applied only to HTML read after it.
        doc.setDefaultStyleSheet(reportStyle());
        doc.setDefaultFont(unligatedFont());
        doc.setDocumentMargin(0);
        doc.setHtml(wholePage(section.body));
        doc.setPageSize(page);
        const int pages = doc.pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                pdf.newPage();
            painter.save();
            // Moves the document up by the pages already painted, and the rectangle below limits
            // drawing to the current one.
            painter.translate(0, -page.height() * i);
            doc.drawContents(&painter, QRectF(QPointF(0, page.height() * i), page));
            painter.restore();
        }
        if (!section.map)
            continue;
        // Below the heading, as wide as the page allows and never taller than what is left.
        const qreal top = doc.documentLayout()->documentSize().height() + page.height() * 0.01;
        const QSizeF size = pdoMapSize(content.map);
        // The smaller ratio wins. For a map of 540 by 114 units with 3000 pixels left, the width
        // gives 3.8 and the height 26, so it is drawn at 3.8.
        const qreal scale = std::min(page.width() / size.width(), (page.height() - top) / size.height());

        painter.save();
        painter.translate(0, top);
        painter.scale(scale, scale);
        drawPdoMap(painter, content.map);
        painter.restore();
    }
    // Ending the painter completes the PDF, so it must happen before the bytes are returned.
    painter.end();
    return bytes;
}
