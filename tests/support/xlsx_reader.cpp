/*
 * Turns a workbook into plain structures that tests can compare. The XlsxFile constructor does all
 * the reading: styles and shared strings come first, because cells refer to both by index, and
 * then each sheet is parsed in workbook order. Parts are fetched from the zip one at a time, and
 * the file is opened anew for each. Problems are reported as test failures rather than thrown, so
 * a damaged file leaves partly filled structures behind. The lookups then search the stored sheets
 * and rows and return pointers into them, valid as long as the XlsxFile lives.
 */
#include "support/xlsx_reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <unzip.h>

#include <optional>

namespace r14::test {

namespace {

// The part `name` of the zip at `path`, read in this process (so a test under Wine needs no
// unzip of the build machine's); nullopt when the zip or the part cannot be read.
std::optional<QByteArray> zipPart(const QString& path, const QString& name)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    // The 1 asks for a case-sensitive match of the part name.
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        QByteArray read;
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            read.append(buffer, n);
        // unzReadCurrentFile gives 0 at the end and a negative number on an error, and closing a
        // fully read part reports a checksum mismatch. Bytes are handed on only when both went
        // well, so a damaged part counts as unreadable, not as short.
        if (unzCloseCurrentFile(zip) == UNZ_OK && n == 0)
            bytes = read;
    }
    unzClose(zip);
    return bytes;
}

QString part(const QString& path, const QString& name)
{
    const std::optional<QByteArray> bytes = zipPart(path, name);
    if (!bytes) {
        // Records the failure and lets the test go on with an empty text, so callers need no check
        // of their own. An optional part has to be asked for with partExists() first.
        ADD_FAILURE() << "cannot read " << qPrintable(name) << " of " << qPrintable(path);
        return {};
    }
    return QString::fromUtf8(*bytes);
}

bool partExists(const QString& path, const QString& name)
{
    return zipPart(path, name).has_value();
}

// The number formats by style index (cellXfs), the built-in ones the tests meet by their code.
std::vector<QString> styleFormats(const QString& stylesXml)
{
    // Built-in formats are not spelled out in styles.xml, so the ids listed here are filled in by
    // hand. Another built-in id reads as an empty format, because the lookup below inserts an
    // empty string for an unknown key.
    std::map<int, QString> formats{{0, QString()}, {14, QStringLiteral("mm-dd-yy")}};
    std::vector<QString> byStyle;
    QXmlStreamReader xml(stylesXml);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            formats[xml.attributes().value(QLatin1String("numFmtId")).toInt()] = xml.attributes().value(QLatin1String("formatCode")).toString();
        } else if (xml.isStartElement() && xml.name() == u"cellXfs") {
            // cellStyleXfs holds xf elements too. Counting those would shift the indexes that the
            // cells' `s` attributes use.
            inCellXfs = true;
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
            byStyle.push_back(formats[xml.attributes().value(QLatin1String("numFmtId")).toInt()]);
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return byStyle;
}

QStringList sharedStrings(const QString& xmlText)
{
    QStringList strings;
    QXmlStreamReader xml(xmlText);
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        // A string with mixed formatting is split into several runs, each with its own t. They are
        // joined until the closing si: runs "Tra" and "seiro" give one entry "Traseiro". An empty
        // si still adds an entry, which keeps later indexes right.
        if (xml.isStartElement() && xml.name() == u"si")
            current.clear();
        else if (xml.isStartElement() && xml.name() == u"t")
            current += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == u"si")
            strings << current;
    }
    return strings;
}

XlsxSheet readSheet(const QString& name, const QString& xmlText, const std::vector<QString>& formats,
                    const QStringList& shared)
{
    XlsxSheet sheet;
    sheet.name = name;
    QXmlStreamReader xml(xmlText);
    XlsxRow* row = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == u"row") {
            sheet.rows.emplace_back();
            // emplace_back may move the earlier rows, so the pointer is taken again for each new
            // row and refers only to the newest one.
            row = &sheet.rows.back();
            row->number = attributes.value(QLatin1String("r")).toInt();
            row->outlineLevel = attributes.value(QLatin1String("outlineLevel")).toInt();
        } else if (xml.name() == u"c" && row) {
            XlsxCell cell;
            const QString type = attributes.value(QLatin1String("t")).toString();
            // A cell without `s` gives 0, the default style.
            const int style = attributes.value(QLatin1String("s")).toInt();
            if (style >= 0 && style < int(formats.size()))
                cell.numberFormat = formats[style];
            const int column = columnOf(attributes.value(QLatin1String("r")).toString());
            QString value;
            // Reads on to the end of this cell, taking in v for a stored value, t for inline text
            // and f for a formula. readElementText() stops at the inner element's own end tag, so
            // the closing c is still seen here. An empty cell element ends the loop at once.
            while (!(xml.isEndElement() && xml.name() == u"c") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t"))
                    value += xml.readElementText();
                else if (xml.isStartElement() && xml.name() == u"f")
                    cell.formula = xml.readElementText();
            }
            if (type == u"s") {
                // Here the value is an index into the shared strings; one out of range gives an
                // empty text.
                cell.text = shared.value(value.toInt());
            } else if (type.isEmpty() || type == u"n") {
                // No type means a number. A cell that carries only a style lands here as well,
                // with empty text and the number 0.
                cell.numeric = true;
                cell.text = value;
                cell.number = value.toDouble();
            } else {
                cell.text = spreadsheetText(value);
            }
            row->cells[column] = cell;
        } else if (xml.name() == u"pane" && attributes.value(QLatin1String("state")) == u"frozen") {
            // Without ySplit, when only columns are frozen, this is 0.
            sheet.frozenRows = attributes.value(QLatin1String("ySplit")).toInt();
        } else if (xml.name() == u"autoFilter") {
            sheet.autofilter = attributes.value(QLatin1String("ref")).toString();
        } else if (xml.name() == u"pageSetup") {
            for (const auto& a : attributes)
                sheet.pageSetup[a.name().toString()] = a.value().toString();
        } else if (xml.name() == u"pageSetUpPr") {
            sheet.fitToPage = attributes.value(QLatin1String("fitToPage")) == u"1";
        } else if (xml.name() == u"oddHeader") {
            sheet.header = xml.readElementText();
        } else if (xml.name() == u"oddFooter") {
            sheet.footer = xml.readElementText();
        } else if (xml.name() == u"col") {
            // `min` and `max` count from 1 and include both ends, while the map counts from 0: min
            // 2, max 4 and width 12 set columns 1, 2 and 3 to 12.
            for (int c = attributes.value(QLatin1String("min")).toInt(); c <= attributes.value(QLatin1String("max")).toInt(); ++c)
                sheet.columnWidths[c - 1] = attributes.value(QLatin1String("width")).toDouble();
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(name + QStringLiteral(": ") + xml.errorString());
    return sheet;
}

} // namespace

int columnOf(const QString& cellReference)
{
    int column = 0;
    for (const QChar c : cellReference) {
        if (c == u'$')
            continue;
        if (!c.isLetter())
            break;
        // Letters are digits from 1 to 26 in base 26. "AB12" gives 1 for A, then 1 * 26 + 2 = 28
        // for B, stops at the digit and returns 27. A reference without letters returns -1.
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

QString spreadsheetText(const QString& stored)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString text;
    qsizetype from = 0;
    // Matches never overlap and decoded text is not scanned again, so an escaped underscore
    // protects what follows it: "_x005F_x000A_" becomes the literal text "_x000A_", not a line
    // break.
    for (auto it = escape.globalMatch(stored); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += stored.mid(from, m.capturedStart() - from);
        text += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    return text + stored.mid(from);
}

bool XlsxCell::isDate() const
{
    const QString f = numberFormat.toLower();
    // Only doubled letters count. "mm-dd-yy" matches, but "mm:ss" does not, since "mm" alone may
    // stand for minutes.
    return numeric && (f.contains(QLatin1String("yy")) || f.contains(QLatin1String("dd")) || f.contains(QLatin1String("hh")));
}

QString XlsxRow::text(int column) const
{
    const XlsxCell* c = cell(column);
    return c && !c->numeric ? c->text : QString();
}

const XlsxCell* XlsxRow::cell(int column) const
{
    const auto it = cells.find(column);
    return it == cells.end() ? nullptr : &it->second;
}

const XlsxRow* XlsxSheet::rowStartingWith(const QString& text, int after) const
{
    // The comparison is strict, so passing the number of a row already found continues below it.
    // An empty `text` also matches a row whose first cell is missing or a number.
    for (const XlsxRow& row : rows)
        if (row.number > after && row.text(0) == text)
            return &row;
    return nullptr;
}

const XlsxRow* XlsxSheet::row(int number) const
{
    // Searched by number because a sheet may leave out empty rows, so a row's place in the vector
    // need not be its number less one.
    for (const XlsxRow& r : rows)
        if (r.number == number)
            return &r;
    return nullptr;
}

QStringList XlsxSheet::headings() const
{
    QStringList texts;
    // Texts come in column order, but missing cells are skipped: headings in A and C give a list
    // of two, so a position in it is not always a column.
    if (const XlsxRow* heading = row(frozenRows))
        for (const auto& [column, cell] : heading->cells)
            texts << cell.text;
    return texts;
}

XlsxFile::XlsxFile(const QString& path)
{
    const std::vector<QString> formats = styleFormats(part(path, QStringLiteral("xl/styles.xml")));
    const QString sharedPart = QStringLiteral("xl/sharedStrings.xml");
    // A workbook that keeps its texts inline may have no shared strings part, so its absence is no
    // failure.
    const QStringList shared = partExists(path, sharedPart) ? sharedStrings(part(path, sharedPart)) : QStringList();
    // Sheets are stored in the order the workbook lists them: sheet1.xml, sheet2.xml, ...
    QXmlStreamReader workbook(part(path, QStringLiteral("xl/workbook.xml")));
    int index = 0;
    while (!workbook.atEnd()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == u"sheet") {
            const QString name = workbook.attributes().value(QLatin1String("name")).toString();
            ++index;
            m_sheets.push_back(
                readSheet(name, part(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(index)), formats, shared));
        } else if (workbook.isStartElement() && workbook.name() == u"definedName"
                   && workbook.attributes().value(QLatin1String("name")) == u"_xlnm.Print_Titles") {
            // localSheetId counts sheets from 0 in workbook order, as m_sheets does. The format
            // puts the defined names after the sheet list, so the sheet has already been read.
            const int sheet = workbook.attributes().value(QLatin1String("localSheetId")).toInt();
            const QString range = workbook.readElementText();
            // Cuts off the sheet name: "Report!$9:$9" leaves "$9:$9". The last "!" is used because
            // a sheet name may contain one itself.
            if (sheet >= 0 && sheet < int(m_sheets.size()))
                m_sheets[std::size_t(sheet)].printTitles = range.mid(range.lastIndexOf(QLatin1Char('!')) + 1);
        }
    }
    EXPECT_FALSE(m_sheets.empty()) << "no sheet in " << qPrintable(path);
}

QStringList XlsxFile::sheetNames() const
{
    QStringList names;
    for (const XlsxSheet& s : m_sheets)
        names << s.name;
    return names;
}

const XlsxSheet* XlsxFile::sheet(const QString& name) const
{
    for (const XlsxSheet& s : m_sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace r14::test
