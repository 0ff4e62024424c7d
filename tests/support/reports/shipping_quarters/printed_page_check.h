#pragma once
// Reads a shipping-quarters PDF back as its reader does and lists what misleads or reads
// badly on its pages: headings reprinted at a page top that are not those of the group going
// on under them, a page that begins with a group's totals, a total printed smaller than its
// specified size where there was room for it, two rules printed for one border, and a text
// that identifies something (invoices, customer, product) cut short with an ellipsis.
//
// The texts come from pdftotext (-layout for the lines, -bbox-layout for the words' sizes);
// the rules from the page contents themselves, which this library writes as one "m ... l"
// path per stroke.

#include "pdf_pages.h"
#include "support/run_tool.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace r14::test {

struct PrintedPageCheck
{
    QStringList faults; // "page N: what", in page order within each kind
    int pages = 0;

    explicit PrintedPageCheck(const QString& pdf)
    {
        const PdfPages text(pdf);
        pages = text.count();
        checkStructure(text);
        const std::vector<std::vector<Stroke>> strokes = rules(pdf);
        checkRules(strokes);
        checkSizes(pdf, strokes);
    }

private:
    struct Stroke
    {
        bool vertical;
        double centre, from, to, width;
    };

    // Group levels as the report nests them: family group, shipping date, order line, product.
    enum Level { Family, Date, Order, Product, Levels };

    static int footerLevel(const QString& line)
    {
        static const QRegularExpression footer(QStringLiteral("^Total (Família|Data|NF|Produto) \\d+ Peças"));
        const auto m = footer.match(line);
        if (!m.hasMatch())
            return -1;
        const QString what = m.captured(1);
        return what == u"Família" ? Family : what == u"Data" ? Date : what == u"NF" ? Order : Product;
    }

    // The page's heading lines at their level; -1 for other lines.
    static int headingLevel(const QStringList& lines, qsizetype i)
    {
        const QString& line = lines[i];
        if (line.startsWith(QStringLiteral("Data Expedição:")))
            return Date;
        if (line.startsWith(QStringLiteral("Pedido: ")) && line.contains(QStringLiteral(" NF:")))
            return Order;
        if (line.startsWith(QStringLiteral("Produto:")))
            return Product;
        if (i + 1 < lines.size() && lines[i + 1].startsWith(QStringLiteral("Data Expedição:")))
            return Family;
        return -1;
    }

    static bool isColumnHeading(const QString& line)
    {
        return line.startsWith(QStringLiteral("Câmara ")) || line.startsWith(QStringLiteral("Lote "))
            || line == u"Horário da" || line == u"Expedição" || line.startsWith(QStringLiteral("Rastreabilidade:"));
    }

    void checkStructure(const PdfPages& text)
    {
        QString context[Levels];
        bool open[Levels] = {};
        for (int p = 0; p < text.count(); ++p) {
            const QStringList& lines = text.pages.at(p);
            // The page header ends with the line of the order filter.
            qsizetype i = 0;
            while (i < lines.size() && !lines[i].startsWith(QStringLiteral("Pedido: ")))
                ++i;
            ++i;
            bool top = true;
            bool underHeading = false; // the lines a wrapping heading grew to follow it
            // A detail line: chamber and lot (either may be blank), sequence and side.
            static const QRegularExpression detail(QStringLiteral("^(\\S+ ){0,2}\\d+ [AB]( |$)"));
            for (; i < lines.size(); ++i) {
                const QString& line = lines[i];
                if (line.startsWith(QStringLiteral("KESTRONA Software")) || line.startsWith(QStringLiteral("Legenda")))
                    break;
                const int heading = headingLevel(lines, i);
                if (heading >= 0) {
                    // Its texts say whose and what the totals are: none may be cut short.
                    if (line.contains(QChar(0x2026)))
                        faults << QStringLiteral("page %1: a heading cut short: %2").arg(p + 1).arg(line);
                    if (top && open[heading] && context[heading] != line)
                        faults << QStringLiteral("page %1: headings \"%2\" over the group of \"%3\"")
                                      .arg(p + 1)
                                      .arg(line, context[heading]);
                    if (context[heading] != line || !open[heading]) {
                        for (int l = heading + 1; l < Levels; ++l)
                            open[l] = false;
                    }
                    context[heading] = line;
                    open[heading] = true;
                    underHeading = heading == Order || heading == Product;
                    continue;
                }
                if (isColumnHeading(line))
                    continue;
                const int footer = footerLevel(line);
                if (underHeading && footer < 0 && !detail.match(line).hasMatch()) {
                    if (line.contains(QChar(0x2026)))
                        faults << QStringLiteral("page %1: a heading cut short: %2").arg(p + 1).arg(line);
                    continue;
                }
                underHeading = false;
                if (footer >= 0) {
                    if (top)
                        faults << QStringLiteral("page %1: begins with totals: %2").arg(p + 1).arg(line);
                    for (int l = footer; l < Levels; ++l)
                        open[l] = false;
                }
                top = false;
            }
        }
    }

    struct Word
    {
        QString text;
        double left, top, right, bottom;
        double height() const { return bottom - top; }
    };

    // The words of every page with their boxes.
    static std::vector<std::vector<Word>> words(const QString& pdf)
    {
        std::vector<std::vector<Word>> found;
        QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"page") {
                found.emplace_back();
            } else if (xml.name() == u"word" && !found.empty()) {
                const auto a = xml.attributes();
                found.back().push_back({QString(), a.value(QStringLiteral("xMin")).toDouble(), a.value(QStringLiteral("yMin")).toDouble(),
                                        a.value(QStringLiteral("xMax")).toDouble(), a.value(QStringLiteral("yMax")).toDouble()});
                found.back().back().text = xml.readElementText();
            }
        }
        return found;
    }

    // Totals at their specified size: the numbers of a total line as tall as its "Peças" (both
    // 9 pt bold); the legend's numbers as tall as its "Peças" captions (8 pt). A smaller one
    // passes only when, at its size, it would not fit between the rules either side of it
    // (keeping half a point off each).
    void checkSizes(const QString& pdf, const std::vector<std::vector<Stroke>>& strokes)
    {
        static const QRegularExpression number(QStringLiteral("^-?\\d[\\d.,]*$"));
        const auto all = words(pdf);
        for (size_t p = 0; p < all.size(); ++p) {
            const std::vector<Word>& page = all[p];
            const std::vector<Stroke> none;
            const std::vector<Stroke>& pageRules = p < strokes.size() ? strokes[p] : none;
            auto fitsBetweenRules = [&](const Word& w, double specifiedHeight) {
                const double centre = (w.left + w.right) / 2, line = (w.top + w.bottom) / 2;
                double left = -1e9, right = 1e9;
                for (const Stroke& s : pageRules) {
                    if (!s.vertical || s.from > line || s.to < line)
                        continue;
                    if (s.centre < centre)
                        left = std::max(left, s.centre + s.width / 2 + 0.5);
                    else
                        right = std::min(right, s.centre - s.width / 2 - 0.5);
                }
                return (w.right - w.left) * specifiedHeight / w.height() <= right - left + 0.01;
            };
            auto check = [&](const Word& w, double specifiedHeight, const char* what) {
                if (number.match(w.text).hasMatch() && w.height() < specifiedHeight - 0.05
                    && fitsBetweenRules(w, specifiedHeight))
                    faults << QStringLiteral("page %1: %2 %3 printed at %4 of its size")
                                  .arg(p + 1)
                                  .arg(QLatin1String(what), w.text)
                                  .arg(w.height() / specifiedHeight, 0, 'f', 2);
            };
            double legendTop = 1e9, legendCaption = 0;
            for (const Word& w : page) {
                if (w.text == u"Legenda")
                    legendTop = w.bottom;
                if (w.text == u"Peças" && w.top > legendTop && legendCaption == 0)
                    legendCaption = w.height();
            }
            for (const Word& total : page) {
                if (total.text != u"Total" || total.top > legendTop)
                    continue;
                auto onLine = [&](const Word& w) { return std::abs(w.bottom - total.bottom) < 1; };
                const auto pieces = std::find_if(page.begin(), page.end(),
                                                 [&](const Word& w) { return w.text == u"Peças" && onLine(w); });
                if (pieces == page.end())
                    continue;
                for (const Word& w : page)
                    if (onLine(w))
                        check(w, pieces->height(), "total");
            }
            if (legendCaption > 0) {
                for (const Word& w : page)
                    if (w.top > legendTop)
                        check(w, legendCaption, "legend number");
            }
        }
    }

    // The strokes of every page, from the page contents: this library writes them in page
    // order, each stroke as "x y m x y l" under its pen's "w".
    static std::vector<std::vector<Stroke>> rules(const QString& pdf)
    {
        std::vector<std::vector<Stroke>> pages;
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return pages;
        const QByteArray bytes = file.readAll();
        static const QRegularExpression op(QStringLiteral("([-\\d.]+) w |([-\\d.]+) ([-\\d.]+) m ([-\\d.]+) ([-\\d.]+) l"
                                                          "|([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) re"));
        for (qsizetype at = bytes.indexOf("/FlateDecode"); at >= 0; at = bytes.indexOf("/FlateDecode", at + 1)) {
            const qsizetype begin = bytes.indexOf("stream\n", at);
            const qsizetype end = bytes.indexOf("endstream", begin);
            if (begin < 0 || end < 0)
                break;
            QByteArray packed = bytes.mid(begin + 7, end - begin - 7);
            const quint32 guess = quint32(packed.size()) * 16 + 1024; // qUncompress grows past it if short
            const char size[4] = {char(guess >> 24), char((guess >> 16) & 0xff), char((guess >> 8) & 0xff),
                                  char(guess & 0xff)};
            packed.prepend(size, 4);
            const QString content = QString::fromLatin1(qUncompress(packed));
            if (!content.startsWith(QStringLiteral("q 1 0 0 -1 ")))
                continue; // a font or an image
            std::vector<Stroke>& strokes = pages.emplace_back();
            double pen = 0;
            for (auto it = op.globalMatch(content); it.hasNext();) {
                const auto m = it.next();
                if (!m.captured(1).isEmpty()) {
                    pen = m.captured(1).toDouble();
                    continue;
                }
                if (!m.captured(6).isEmpty()) {
                    // A filled box no thicker than a rule reads as one.
                    const double x = m.captured(6).toDouble(), y = m.captured(7).toDouble();
                    const double w = m.captured(8).toDouble(), h = m.captured(9).toDouble();
                    if (h <= 1 && h < w)
                        strokes.push_back({false, y + h / 2, x, x + w, h});
                    else if (w <= 1 && w < h)
                        strokes.push_back({true, x + w / 2, y, y + h, w});
                    continue;
                }
                const double x1 = m.captured(2).toDouble(), y1 = m.captured(3).toDouble();
                const double x2 = m.captured(4).toDouble(), y2 = m.captured(5).toDouble();
                if (x1 == x2)
                    strokes.push_back({true, x1, std::min(y1, y2), std::max(y1, y2), pen});
                else if (y1 == y2)
                    strokes.push_back({false, y1, std::min(x1, x2), std::max(x1, x2), pen});
            }
        }
        return pages;
    }

    // One rule per border: parallel strokes closer than 2.5 pt whose extents overlap print as
    // a doubled rule.
    void checkRules(const std::vector<std::vector<Stroke>>& pagesStrokes)
    {
        if (pagesStrokes.empty())
            faults << QStringLiteral("no page contents read");
        for (size_t p = 0; p < pagesStrokes.size(); ++p) {
            const std::vector<Stroke>& strokes = pagesStrokes[p];
            for (size_t a = 0; a < strokes.size(); ++a) {
                for (size_t b = a + 1; b < strokes.size(); ++b) {
                    const Stroke& s = strokes[a];
                    const Stroke& t = strokes[b];
                    if (s.vertical == t.vertical && std::abs(s.centre - t.centre) < 2.5
                        && std::min(s.to, t.to) - std::max(s.from, t.from) > 1) {
                        faults << QStringLiteral("page %1: two %2 rules for one border, at %3 and %4 pt")
                                      .arg(p + 1)
                                      .arg(s.vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"))
                                      .arg(s.centre)
                                      .arg(t.centre);
                        a = strokes.size(); // one a page is enough to tell
                        break;
                    }
                }
            }
        }
    }
};

} // namespace r14::test
