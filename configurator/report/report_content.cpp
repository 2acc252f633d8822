/*
 * Turns the gathered facts into the sections of the report, as XHTML without any format's page
 * frame. reportContent gives each section a Page of its own, lets the helpers above it append
 * headings, tables and lists in reading order, and then takes the Page's body. The helpers share
 * nothing but the Page they are handed, and each closes the elements it opens, so a body is well
 * formed once they have returned. The PDO map travels beside the sections as data, because the
 * formats draw it themselves.
 */
#include "report/report_content.h"

#include "lang/lang_ids.h"
#include "project/int_text.h"

#include <QXmlStreamWriter>

namespace {

// Writes one section's XHTML.
struct Page {
    // Declared before xml, which is given its address: members are set up in this order, so the
    // writer finds a finished string.
    QString body;
    QXmlStreamWriter xml{&body};

    // The text goes through writeCharacters, which escapes signs such as "<" and "&", so names
    // from a configuration or a log cannot break the markup. Without a cssClass no attribute is
    // written.
    void element(const char *name, const QString &text, const char *cssClass = nullptr) {
        xml.writeStartElement(QLatin1String(name));
        if (cssClass)
            xml.writeAttribute(QStringLiteral("class"), QLatin1String(cssClass));
        xml.writeCharacters(text);
        xml.writeEndElement();
    }
    // Leaves the table open for rows; endTable must follow. Attributes have to come right after
    // the start element, before any content. The width and borders are attributes as well as CSS
    // because QTextDocument reads only a part of CSS.
    void startTable(const char *cssClass) {
        xml.writeStartElement(QStringLiteral("table"));
        xml.writeAttribute(QStringLiteral("class"), QLatin1String(cssClass));
        xml.writeAttribute(QStringLiteral("border"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("cellspacing"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("cellpadding"), QStringLiteral("4"));
        xml.writeAttribute(QStringLiteral("width"), QStringLiteral("100%"));
    }
    void row(const QStringList &cells, bool heading = false) {
        xml.writeStartElement(QStringLiteral("tr"));
        for (const QString &c : cells)
            element(heading ? "th" : "td", c);
        xml.writeEndElement();
    }
    void endTable() { xml.writeEndElement(); }
    // Empty headings mean a table without a heading row, as the label and value tables use it.
    // Rows are not checked against the headings, so the caller keeps their cell counts equal.
    void table(const char *cssClass, const QStringList &headings, const QList<QStringList> &rows) {
        startTable(cssClass);
        if (!headings.isEmpty())
            row(headings, true);
        for (const QStringList &r : rows)
            row(r);
        endTable();
    }
    void list(const QStringList &items) {
        xml.writeStartElement(QStringLiteral("ul"));
        for (const QString &item : items)
            element("li", item);
        xml.writeEndElement();
    }
};

// A row's length as the picture gives it: its Dimension in bytes, or its text when it is none.
QString lengthWords(const StringTables &texts, const QString &dimension) {
    // A text that does not parse is shown as it stands, so a faulty Dimension stays visible in the
    // picture instead of becoming a made-up number.
    const auto n = parseIntText(dimension);
    return n ? texts.byteCount(*n) : dimension;
}

QString label(const StringTables &texts, int index) {
    return texts.SL_Lang.value(index).trimmed();
}

// An empty flag counts as no. Only the exact capitals are translated: "Y" gives the word for yes,
// while "y" or "1" comes back unchanged, so the reader sees what the row really holds.
QString yesNo(const StringTables &texts, const QString &flag) {
    if (flag == QLatin1String("Y"))
        return texts.own(T::reportYes);
    if (flag == QLatin1String("N") || flag.isEmpty())
        return texts.own(T::reportNo);
    return flag;
}

void titleBlock(Page &page, const CommissioningFacts &f, const StringTables &texts) {
    page.element("h1", texts.own(T::reportTitle) + QStringLiteral(": ") + f.name);
    page.table("facts", {},
               {{texts.own(T::reportConfiguration), f.name},
                {texts.own(T::reportProgram), f.program},
                {texts.own(T::reportDate), f.madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                {texts.own(T::reportGeneration), f.generation}});
    // The second class picks the colour: reportStyle has rules for p.verdict, p.good and p.bad,
    // and the names must agree with them.
    if (f.buildable())
        page.element("p", texts.own(T::reportBuildable), "verdict good");
    else
        page.element("p", texts.own(T::reportNotBuildable), "verdict bad");
    page.startTable("signatures");
    page.row({texts.own(T::reportEngineer), texts.own(T::reportCustomer)}, true);
    page.xml.writeStartElement(QStringLiteral("tr"));
    // Room to sign above the caption.
    for (int i = 0; i < 2; ++i) {
        page.xml.writeStartElement(QStringLiteral("td"));
        page.xml.writeAttribute(QStringLiteral("class"), QStringLiteral("signature"));
        // Four empty lines make the room by content, in addition to the cell height that the style
        // asks for. An empty element closes itself and needs no writeEndElement.
        for (int line = 0; line < 4; ++line)
            page.xml.writeEmptyElement(QStringLiteral("br"));
        page.xml.writeCharacters(texts.own(T::reportSignature));
        page.xml.writeEndElement();
    }
    page.xml.writeEndElement();
    page.endTable();
}

void pdoTables(Page &page, const CommissioningFacts &f, const StringTables &texts) {
    const QString none = texts.own(T::reportNoRows);
    page.element("h2", texts.own(T::reportReceivePdos));
    QStringList headings = {label(texts, L::rPdoColN), label(texts, L::rPdoColCobID),
                            label(texts, L::rPdoColDimension)};
    // The timing column goes in at the same place and under the same flag here and in the cells
    // below; changing one alone would shift the values under the wrong headings. A receive row has
    // four cells, or five with timing.
    if (f.timingColumns)
        headings << label(texts, L::rPdoColTimeOut);
    headings << label(texts, L::rPdoColMnemonic);
    QList<QStringList> rows;
    for (qsizetype i = 0; i < f.receive.size(); ++i) {
        const PdoRow &r = f.receive[i];
        QStringList cells = {QString::number(i + 1), r.cobId, r.dimension};
        if (f.timingColumns)
            cells << r.timeOut;
        // The parentheses matter: the mnemonic is added to the cells first, and the finished row
        // to the rows after that.
        rows << (cells << r.mnemonic);
    }
    if (rows.isEmpty())
        page.element("p", none);
    else
        page.table("pdo", headings, rows);

    page.element("h2", texts.own(T::reportTransmitPdos));
    // The transmit side has its own labels and two timing columns, so a row has four cells, or six
    // with timing.
    headings = {label(texts, L::tPdoColN), label(texts, L::tPdoColCobID), label(texts, L::tPdoColDimension)};
    if (f.timingColumns)
        headings << label(texts, L::tPdoColOnTimer) << label(texts, L::tPdoColTimer);
    headings << label(texts, L::tPdoColMnemonic);
    // The list is used again; without this the receive rows would appear in the transmit table
    // too.
    rows.clear();
    for (qsizetype i = 0; i < f.transmit.size(); ++i) {
        const PdoRow &r = f.transmit[i];
        QStringList cells = {QString::number(i + 1), r.cobId, r.dimension};
        if (f.timingColumns)
            cells << yesNo(texts, r.onTimer) << r.timer;
        rows << (cells << r.mnemonic);
    }
    if (rows.isEmpty())
        page.element("p", none);
    else
        page.table("pdo", headings, rows);
}

void checkAndImages(Page &page, const CommissioningFacts &f, const StringTables &texts) {
    page.element("h2", texts.own(T::reportCheck));
    if (f.check.isEmpty())
        page.element("p", texts.own(T::reportNoProblems));
    else
        page.list(f.check.lines());
    page.element("h2", texts.own(T::reportImages));
    if (f.images.isEmpty()) {
        page.element("p", texts.own(T::reportImageNotBuilt), "verdict bad");
        // Ends the function, so whatever is added after the table of images will be missing when
        // nothing was built.
        return;
    }
    QList<QStringList> rows;
    for (const BuiltImage &image : f.images)
        rows << QStringList{image.name, texts.byteCount(image.size), image.sha256};
    page.table("images", {texts.own(T::reportImageFile), texts.own(T::reportImageSize), QStringLiteral("SHA-256")},
               rows);
}

// The switch has no default, so a compiler that checks enum switches can point out a new value
// that is not handled. Until then such a value would read as not asked.
QString readBackWords(UpdateLogFacts::ReadBack readBack, const StringTables &texts) {
    switch (readBack) {
    case UpdateLogFacts::ReadBack::Matched:
        return texts.own(T::reportReadBackMatched);
    case UpdateLogFacts::ReadBack::Failed:
        return texts.own(T::reportReadBackFailed);
    case UpdateLogFacts::ReadBack::NotAsked:
        break;
    }
    return texts.own(T::reportReadBackNotAsked);
}

// An invalid time gives an empty text, so its cell stays blank.
QString stamp(const QDateTime &t) {
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

void updateSection(Page &page, const UpdateLogFacts &log, const StringTables &texts) {
    page.element("h2", texts.own(T::reportUpdate));
    // The missing exit code is tested first, since the last branch reads its value. A run without
    // a code has not ended, which is told apart from one that ended badly.
    if (!log.exitCode)
        page.element("p", texts.own(T::reportUpdateNotEnded), "verdict bad");
    else if (log.endedWell())
        page.element("p", texts.own(T::reportUpdateEndedWell), "verdict good");
    else
        page.element("p", texts.own(T::reportUpdateFailed).arg(*log.exitCode), "verdict bad");
    page.table("facts", {},
               {{texts.own(T::reportDevice), log.device},
                {texts.own(T::reportProgram), log.program},
                {texts.own(T::reportStarted), stamp(log.started)},
                {texts.own(T::reportEnded), stamp(log.ended)}});
    // The first phase gets a dash for its read-back; only the firmware and project phases have
    // their read-back shown.
    QList<QStringList> rows = {{log.init.name, log.init.verdict, QStringLiteral("\u2014")}};
    for (const UpdateLogFacts::Phase *phase : {&log.firmware, &log.project})
        rows << QStringList{phase->name, phase->verdict, readBackWords(phase->readBack, texts)};
    page.table("phases",
               {texts.own(T::reportPhase), texts.own(T::reportVerdict), texts.own(T::reportReadBack)}, rows);
    // Only phases with a comparison to tell are collected, and with none the list is left out, so
    // no empty list reaches the page.
    QStringList comparisons;
    for (const UpdateLogFacts::Phase *phase : {&log.firmware, &log.project})
        if (!phase->comparison.isEmpty())
            comparisons << phase->comparison;
    if (!comparisons.isEmpty())
        page.list(comparisons);
    if (!log.problems.isEmpty()) {
        page.element("h3", texts.own(T::reportProblems));
        page.list(log.problems);
    }
}

// The counts come from the fleet itself and not from the table below. Start and end are printed as
// the fleet's report wrote them, without the reformatting that stamp does for a log.
void fleetSummary(Page &page, const FleetFacts &fleet, const StringTables &texts) {
    page.element("h2", texts.own(T::reportFleet));
    page.table("facts", {},
               {{texts.own(T::reportProgram), fleet.program},
                {texts.own(T::reportStarted), fleet.start},
                {texts.own(T::reportEnded), fleet.end},
                {texts.own(T::reportFleetDevices), QString::number(fleet.devices.size())},
                {texts.own(T::reportFleetEndedWell), QString::number(fleet.endedWell())},
                {texts.own(T::reportFleetFailed), QString::number(fleet.failed())},
                {texts.own(T::reportFleetNotStarted), QString::number(fleet.notStarted())}});
    QList<QStringList> rows;
    for (const FleetDeviceFacts &d : fleet.devices)
        rows << QStringList{d.device, d.result};
    page.table("devices", {texts.own(T::reportDevice), texts.own(T::reportFleetResult)}, rows);
}

void fleetDevice(Page &page, const FleetFacts &fleet, const FleetDeviceFacts &d, const StringTables &texts) {
    page.element("h2", texts.own(T::reportDevice) + QStringLiteral(" ") + d.device);
    QList<QStringList> rows = {{texts.own(T::reportFleetResult), d.result}};
    // The INIT verdict alone decides for all three rows: it is empty when the phases did not run.
    // If it is there, the other two are shown even when they are empty.
    if (!d.init.isEmpty())
        rows << QStringList{QStringLiteral("INIT"), d.init} << QStringList{QStringLiteral("FIRMWARE"), d.firmware}
             << QStringList{QStringLiteral("PROJECT"), d.project};
    // Tests whether there is a code, not its value, so an exit code of 0 gets its row as well.
    if (d.exitCode)
        rows << QStringList{QStringLiteral("exit code"), QString::number(*d.exitCode)};
    if (!d.config.isEmpty())
        rows << QStringList{texts.own(T::reportConfiguration), d.config};
    // The digest stands for the whole image: without it the path and size are left out too, and
    // the size's default of -1 is not printed.
    if (!d.imageSha256.isEmpty())
        rows << QStringList{texts.own(T::reportImageFile), d.imagePath}
             << QStringList{texts.own(T::reportImageSize), texts.byteCount(d.imageSize)}
             << QStringList{QStringLiteral("SHA-256"), d.imageSha256};
    // Belongs to the fleet and not to one device, and is repeated so that each device's section
    // can be read alone.
    if (!fleet.firmwareSha256.isEmpty())
        rows << QStringList{QStringLiteral("FIRMWARE SHA-256"), fleet.firmwareSha256};
    page.table("facts", {}, rows);
    if (!d.errors.isEmpty() || !d.warnings.isEmpty()) {
        page.element("h3", texts.own(T::reportProblems));
        // Errors come before warnings in one list, with nothing else to mark which is which.
        page.list(d.errors + d.warnings);
    }
}

} // namespace

// The class names here are those the functions above write. div.page matters only for HTML, as the
// PDF starts its pages itself.
QString reportStyle() {
    return QStringLiteral(
        "body { font-family: 'DejaVu Sans', Verdana, sans-serif; font-size: 9pt; color: #222; }\n"
        "h1 { font-size: 16pt; color: #1f4e79; margin-bottom: 8px; }\n"
        "h2 { font-size: 12pt; color: #1f4e79; margin-top: 14px; margin-bottom: 4px; }\n"
        "h3 { font-size: 10pt; margin-top: 8px; margin-bottom: 2px; }\n"
        "table { border-collapse: collapse; border-color: #999; margin-bottom: 6px; }\n"
        "th { background-color: #e4e9f0; text-align: left; }\n"
        "td.signature { height: 60px; vertical-align: bottom; color: #888; font-size: 7pt; }\n"
        "p.verdict { font-size: 11pt; font-weight: bold; padding: 4px; }\n"
        "p.good { color: #1b6e20; background-color: #e3f3e4; }\n"
        "p.bad { color: #a01010; background-color: #fbe3e3; }\n"
        "div.page { page-break-before: always; }\n"
        "img { max-width: 100%; }\n");
}

// The sections come in a fixed order: the configuration, the PDO map, the log if given, then the
// fleet's summary and one section for each device. With a log and a fleet of three devices that
// makes 2 + 1 + 1 + 3 = 7.
ReportContent reportContent(const CommissioningFacts &facts, const UpdateLogFacts *log, const FleetFacts *fleet,
                            const StringTables &texts) {
    ReportContent c;
    c.title = texts.own(T::reportTitle) + QStringLiteral(": ") + facts.name;
    c.language = texts.own(T::qtLanguageCode);
    {
        Page page;
        titleBlock(page, facts, texts);
        page.element("h2", texts.own(T::reportCommunication));
        QList<QStringList> rows;
        for (const LabelledValue &v : facts.communication)
            rows << QStringList{v.label, v.value};
        page.table("settings", {}, rows);
        pdoTables(page, facts, texts);
        checkAndImages(page, facts, texts);
        c.sections << ReportContent::Section{page.body};
    }
    {
        Page page;
        page.element("h2", texts.own(T::reportPdoMap));
        // The flag tells the formats to add the picture after this heading; the body holds the
        // heading alone.
        c.sections << ReportContent::Section{page.body, true};
        // The line break puts the name on a line of its own inside the box.
        c.map.converter = texts.own(T::reportConverter) + u'\n' + facts.name;
        c.map.receiveTitle = texts.own(T::reportReceivePdos);
        c.map.transmitTitle = texts.own(T::reportTransmitPdos);
        // Arrows keep the order of the rows, so the picture and the tables can be compared from
        // top to bottom.
        for (const PdoRow &r : facts.receive)
            c.map.in << PdoMap::Arrow{r.cobId, lengthWords(texts, r.dimension)};
        for (const PdoRow &r : facts.transmit)
            c.map.out << PdoMap::Arrow{r.cobId, lengthWords(texts, r.dimension)};
    }
    if (log) {
        Page page;
        updateSection(page, *log, texts);
        c.sections << ReportContent::Section{page.body};
    }
    if (fleet) {
        Page summary;
        fleetSummary(summary, *fleet, texts);
        c.sections << ReportContent::Section{summary.body};
        for (const FleetDeviceFacts &d : fleet->devices) {
            Page page;
            fleetDevice(page, *fleet, d, texts);
            c.sections << ReportContent::Section{page.body};
        }
    }
    return c;
}
