#pragma once
// A PDF file read back as its reader sees it: pdftotext's pages, each as its lines with runs of
// blanks squeezed to one, and the lines that carry the report's groups and totals.

#include "support/run_tool.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace r14::test {

// The pages of a PDF file as pdftotext lays them out, each as its lines with runs of blanks
// squeezed to one, so a test compares what a reader sees without counting spaces.
struct PdfPages
{
    QList<QStringList> pages;
    QStringList rawPages; // as pdftotext gives them, blanks kept

    explicit PdfPages(const QString& pdf)
    {
        QStringList raw = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                              .split(QLatin1Char('\f'));
        if (!raw.isEmpty() && raw.last().trimmed().isEmpty())
            raw.removeLast();
        for (const QString& page : raw) {
            QStringList lines;
            for (const QString& line : page.split(QLatin1Char('\n'))) {
                const QString squeezed = line.simplified();
                if (!squeezed.isEmpty())
                    lines << squeezed;
            }
            pages << lines;
        }
        rawPages = raw;
    }

    int count() const { return int(pages.size()); }

    // Every total line in print order across the pages ("Total NF 3 Peças 1.282,125 kg").
    QStringList totals() const
    {
        static const QRegularExpression total(QStringLiteral("^Total (Produto|NF|Data|Família|Geral) "));
        QStringList found;
        for (const QStringList& page : pages)
            for (const QString& line : page)
                if (total.match(line).hasMatch())
                    found << line;
        return found;
    }

    // The lines of a page that carry the report's groups: group titles, shipping dates, order
    // lines, products and every total, in the order they print.
    QStringList structure(int page, const QStringList& groupNames) const
    {
        static const QRegularExpression marks(
            QStringLiteral("^(Data Expedição:|Pedido: PED-|Produto:|Total (Produto|NF|Data|Família|Geral) )"));
        QStringList found;
        for (const QString& line : pages.at(page)) {
            if (groupNames.contains(line) || marks.match(line).hasMatch())
                found << line;
        }
        return found;
    }
};

} // namespace r14::test
