// The shipping-quarters report as the window writes it to a PDF file, read back as text with
// pdftotext on a small embedded host database. Every expected count and weight is worked out
// from the pieces the test inserts, never from the report's own totals.

#include "pdf_pages.h"
#include "printed_page_check.h"
#include "shipping_fixture.h"
#include "support/build_machine_tool.h"
#include "support/run_tool.h"

#include "forms/error_display.h"
#include "platform/report/report.h"
#include "platform/report/report_output.h"
#include "platform/widgets/typed_date_edit.h"
#include "reports/shipping_quarters/currency_edit.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include <numeric>

using r14::shipping::ShippingQuartersData;
using r14::shipping::TF_RMapeamentoExpedicaoQuatosV6;
using namespace r14::test;

namespace {

// The legend's rows as pdftotext lays them out: per row its first text (the destination), the
// status and the eight number cells in the order Traseiro, Dianteiro, Ponta de Agulha, Total
// Geral (pieces, then weight); a blank cell is an empty string. Cells are told apart by
// position: each value is centred under its "Peças" or "Pesos (kg)" caption, as the caption is
// in its frame, so a value belongs to the caption whose centre is nearest.
struct LegendRow
{
    QString destination;
    QString status;
    QStringList cells;
    bool operator==(const LegendRow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LegendRow& row)
{
    return os << '{' << qPrintable(row.destination) << " | " << qPrintable(row.status) << " | "
              << qPrintable(row.cells.join(QLatin1String(" | "))) << '}';
}

struct Word
{
    QString text;
    double centre;
};

// The blank-separated words of a line with their centres in character columns; the caption
// "Pesos (kg)" is one word.
QList<Word> words(const QString& line)
{
    static const QRegularExpression word(QStringLiteral("Pesos \\(kg\\)|\\S+"));
    QList<Word> found;
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        found.push_back({m.captured(), m.capturedStart() + m.capturedLength() / 2.0});
    }
    return found;
}

// `rawPage` is one page of pdftotext -layout output. The total line is the row without a
// destination.
QList<LegendRow> legendRows(const QString& rawPage)
{
    const QStringList lines = rawPage.split(QLatin1Char('\n'));
    qsizetype captions = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith(QStringLiteral("Habilitação")) && lines[i].contains(QLatin1String("Status"))) {
            captions = i;
            break;
        }
    }
    if (captions < 0) {
        ADD_FAILURE() << "no legend caption line in:\n" << qPrintable(rawPage);
        return {};
    }
    // Caption words of the caption line; "Pesos (kg)" comes out as one word.
    QList<double> centres;
    double statusCentre = 0;
    for (const Word& w : words(lines[captions])) {
        if (w.text == QLatin1String("Status"))
            statusCentre = w.centre;
        if (w.text == QStringLiteral("Peças") || w.text == QLatin1String("Pesos (kg)"))
            centres << w.centre;
    }
    if (centres.size() != 8) {
        ADD_FAILURE() << "legend captions not found in: " << qPrintable(lines[captions]);
        return {};
    }
    QList<LegendRow> rows;
    for (qsizetype i = captions + 1; i < lines.size(); ++i) {
        const QList<Word> ws = words(lines[i]);
        if (ws.isEmpty() || lines[i].contains(QStringLiteral("Usuário:")))
            break;
        LegendRow row;
        row.cells = QStringList(8, QString());
        // Words left of the status make up the destination; every other word is one value.
        for (const Word& w : ws) {
            if (w.centre < statusCentre - 4) {
                row.destination += (row.destination.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
                continue;
            }
            if (qAbs(w.centre - statusCentre) <= 4 && row.status.isEmpty()) {
                row.status = w.text;
                continue;
            }
            qsizetype best = 0;
            for (qsizetype c = 1; c < centres.size(); ++c) {
                if (qAbs(centres[c] - w.centre) < qAbs(centres[best] - w.centre))
                    best = c;
            }
            row.cells[best] += w.text;
        }
        rows << row;
    }
    return rows;
}

// The images of a PDF file as pdfimages lists them: "page:width x height" per use.
QStringList pdfImages(const QString& pdf)
{
    QStringList found;
    const QStringList lines = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) { // two heading lines
        const QStringList f = lines[i].simplified().split(QLatin1Char(' '));
        if (f.size() > 4)
            found << QStringLiteral("%1:%2x%3").arg(f[0], f[3], f[4]);
    }
    return found;
}

// One loaded quarter of the test week: its family, order, slaughter sequence, weight (loaded
// and stock-entry alike, so the weight rule plays no part) and classification result.
struct Quarter
{
    int family;
    int order;
    int sequence;
    double weight;
    const char* result;
    int side = 1;
};

class ShippingPdfTest : public ::testing::Test
{
protected:
    // The orders of the week: order 1 and 2 billed on 10/12/2026, order 3 on 11/12/2026; one
    // invoice each (501, 502, 503); order 2 on packing list 5.
    void addWeek()
    {
        const Quarter quarters[] = {
            {FamDianteiro, 1, 1, 100.5, "A", 1},
            {FamDianteiro, 1, 1, 99.25, "A", 2},
            {FamPontaAgulha, 1, 2, 50.125, "B"},
            {FamPontaAgulha, 1, 3, -2.5, "B"},
            {FamPontaAgulha2, 1, 4, 1234.5, "B"},
            {FamPontaAgulha, 2, 5, 60.0, "B"},
            {FamTraseiro, 1, 6, 110.0, "A"},
            {FamTraseiro, 3, 7, 120.0, "C"},
            {FamTraseiro, 3, 8, 130.25, "C"},
        };
        for (const Quarter& q : quarters) {
            Piece p;
            p.family = q.family;
            p.order = q.order;
            p.sequence = q.sequence;
            p.side = q.side;
            p.loadedWeight = q.weight;
            p.entryWeight = q.weight;
            p.result = QString::fromLatin1(q.result);
            p.packingList = q.order == 2 ? 5 : 0;
            p.billingDate = q.order == 3 ? QDate(2026, 12, 11) : QDate(2026, 12, 10);
            fixture.addPiece(p);
        }
        for (int order : {1, 2, 3})
            fixture.addInvoice(order, 500 + order);
    }

    // The window as a user leaves it after opening it: lookups loaded, both date filters off.
    TF_RMapeamentoExpedicaoQuatosV6& window()
    {
        if (!form) {
            form = std::make_unique<TF_RMapeamentoExpedicaoQuatosV6>(fixture.connection(), nullptr);
            form->setMessageSink([this](QMessageBox::Icon, const QString& text) { messages << text; });
            form->FormShow(form.get());
            form->cbFiltrarDataAbate()->setChecked(false);
            form->cbFiltrarDataCarregamento()->setChecked(false);
        }
        return *form;
    }

    // A numeric filter typed and left, so its exit handling writes the description beside it.
    void type(r14::shipping::TCurrencyEdit* edit, double value,
              void (TF_RMapeamentoExpedicaoQuatosV6::*exitHandler)(QObject*))
    {
        edit->SetValue(value);
        (window().*exitHandler)(edit);
    }

    // Runs the window's print command with the report going to a PDF file, as r14 pdf does;
    // `beforeWrite` runs once the report rows are read. Returns the file's path.
    QString print(const QString& name = QStringLiteral("report.pdf"),
                  const std::function<void()>& beforeWrite = {})
    {
        const QString path = out.file(name);
        window().setOutputHandler([&](r14::report::Report& report, ShippingQuartersData&) {
            if (beforeWrite)
                beforeWrite();
            r14::report::renderToPdf(report, path);
        });
        QStringList errors;
        {
            const r14::forms::ScopedErrorPresenter presenter(
                [&errors](QWidget*, const QString& text) { errors << text; });
            window().B_Imprime()->click();
        }
        EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(QLatin1Char('\n')));
        EXPECT_TRUE(window().lastRunCompleted()) << qPrintable(messages.join(QLatin1Char('\n')));
        return path;
    }

    ShippingFixture fixture;
    TempDir out;
    QStringList messages;
    std::unique_ptr<TF_RMapeamentoExpedicaoQuatosV6> form;
};

// The week's report: one page per quarter group and shipping date, so the second date of
// "Traseiro" starts page 4. Expected totals, from the quarters of addWeek():
//   Dianteiro, 10/12, PED-1/501, P3: 100,500 + 99,250 = 199,750 (2 pieces) at every level.
//   Ponta de Agulha, 10/12: PED-1/501 holds P2 (50,125 - 2,500 = 47,625, 2 pieces) and P6
//   (1.234,500, 1 piece), so NF 501 is 3 pieces 1.282,125; PED-2/502 holds P2 (60,000); date
//   and family are 4 pieces 1.342,125.
//   Traseiro: 10/12 PED-1/501 P1 110,000; 11/12 PED-3/503 P1 120,000 + 130,250 = 250,250;
//   family 3 pieces 360,250.
//   Grand total: 9 pieces, 199,750 + 1.342,125 + 360,250 = 1.902,125.
TEST_F(ShippingPdfTest, EveryGroupLevelPrintsItsHeaderAndTotals)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addWeek();
    const PdfPages pdf(print());
    ASSERT_EQ(pdf.count(), 4);
    const QStringList groups{QStringLiteral("Dianteiro"), QStringLiteral("Ponta de Agulha"),
                             QStringLiteral("Traseiro")};
    const QString ped1 = QStringLiteral("Pedido: PED-1 NF: 501 Cliente: 7 - Açougue Bom Corte");
    const QList<QStringList> expected = {
        {"Dianteiro", "Data Expedição:10/12/2026", ped1, "Produto: P3 Produto 3",
         "Total Produto 2 Peças 199,750 kg", "Total NF 2 Peças 199,750 kg",
         "Total Data 2 Peças 199,750 kg", "Total Família 2 Peças 199,750 kg"},
        {"Ponta de Agulha", "Data Expedição:10/12/2026", ped1, "Produto: P2 Produto 2",
         "Total Produto 2 Peças 47,625 kg", "Produto: P6 Produto 6",
         "Total Produto 1 Peças 1.234,500 kg", "Total NF 3 Peças 1.282,125 kg",
         "Pedido: PED-2 NF: 502 Cliente: 7 - Açougue Bom Corte", "Produto: P2 Produto 2",
         "Total Produto 1 Peças 60,000 kg", "Total NF 1 Peças 60,000 kg",
         "Total Data 4 Peças 1.342,125 kg", "Total Família 4 Peças 1.342,125 kg"},
        {"Traseiro", "Data Expedição:10/12/2026", ped1, "Produto: P1 Produto 1",
         "Total Produto 1 Peças 110,000 kg", "Total NF 1 Peças 110,000 kg",
         "Total Data 1 Peças 110,000 kg"},
        {"Traseiro", "Data Expedição:11/12/2026",
         "Pedido: PED-3 NF: 503 Cliente: 7 - Açougue Bom Corte", "Produto: P1 Produto 1",
         "Total Produto 2 Peças 250,250 kg", "Total NF 2 Peças 250,250 kg",
         "Total Data 2 Peças 250,250 kg", "Total Família 3 Peças 360,250 kg",
         "Total Geral 9 Peças 1.902,125 kg"},
    };
    for (int page = 0; page < pdf.count(); ++page)
        EXPECT_EQ(pdf.structure(page, groups), expected.at(page)) << "page " << page + 1;
}

// The PDF's bookmarks, as a reader's outline panel shows them: family, shipping date and order
// nested, each opening the page where that group starts.
TEST_F(ShippingPdfTest, BookmarksNestFamilyShippingDateAndOrderAtTheirFirstPage)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addWeek();
    const QString path = print();
    const QString xml = runTool(QStringLiteral("pdftohtml"),
                                {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), path});
    // Each item as "depth:title@page", the depth counted from the nesting of <outline>.
    QStringList items;
    int depth = 0;
    static const QRegularExpression tag(QStringLiteral("<(/?)outline>|<item page=\"(\\d+)\">([^<]*)</item>"));
    for (auto m = tag.globalMatch(xml.mid(xml.indexOf(QStringLiteral("<outline>")))); m.hasNext();) {
        const auto match = m.next();
        if (match.captured(2).isEmpty())
            depth += match.captured(1).isEmpty() ? 1 : -1;
        else
            items << QStringLiteral("%1:%2@%3").arg(depth).arg(match.captured(3), match.captured(2));
        if (depth == 0)
            break;
    }
    EXPECT_EQ(items,
              (QStringList{"1:Dianteiro@1", "2:10/12/2026@1", "3:PED-1@1", "1:Ponta de Agulha@2", "2:10/12/2026@2",
                           "3:PED-1@2", "3:PED-2@2", "1:Traseiro@3", "2:10/12/2026@3", "3:PED-1@3", "2:11/12/2026@4",
                           "3:PED-3@4"}));
}

TEST_F(ShippingPdfTest, SecondShippingDateStartsANewPageUnderTheRepeatedHeaders)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addWeek();
    const PdfPages pdf(print());
    ASSERT_EQ(pdf.count(), 4);
    // Page 4 holds only the second date of "Traseiro": the page header, the group's title
    // again, then the new date with its own column headings.
    const QStringList& page4 = pdf.pages.at(3);
    ASSERT_GE(page4.size(), 12);
    EXPECT_EQ(page4.at(0), QStringLiteral("Mapeamento Expedição Quartos"));
    EXPECT_EQ(page4.at(1), QStringLiteral("Linha Produção: (10) Linha Bovinos"));
    const int title = int(page4.indexOf(QStringLiteral("Traseiro")));
    ASSERT_GT(title, 1);
    EXPECT_EQ(page4.at(title + 1), QStringLiteral("Data Expedição:11/12/2026"));
    EXPECT_EQ(page4.at(title + 2), QStringLiteral("Rastreabilidade:0123-01/12/2026-ØØ-Ø-Ø"));
    EXPECT_TRUE(page4.contains(
        QStringLiteral("Câmara Lote Sequêncial Banda SISBOV Peso (kg) SIF Habilitação Conforme Para")));
    EXPECT_FALSE(pdf.pages.at(2).join(QLatin1Char('\n')).contains(QStringLiteral("11/12/2026")));
}

TEST_F(ShippingPdfTest, AGroupRunningOntoANewPageRepeatsThePageAndGroupHeaders)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    // Ninety Traseiro quarters of one order, invoice and date: more than a page of lines.
    // Quarter i weighs 100 + i/4 kg, so all of them weigh 9.000 + 4.095/4 = 10.023,750 kg.
    constexpr int kQuarters = 90;
    for (int i = 1; i <= kQuarters; ++i) {
        Piece p;
        p.sequence = i;
        p.loadedWeight = p.entryWeight = 100.0 + i / 4.0;
        fixture.addPiece(p);
    }
    fixture.addInvoice(1, 501);
    window().CkB_ExibirLegenda()->setChecked(false);

    const PdfPages pdf(print());
    ASSERT_EQ(pdf.count(), 2);
    const QStringList heads{"Traseiro", "Data Expedição:10/12/2026",
                            "Pedido: PED-1 NF: 501 Cliente: 7 - Açougue Bom Corte", "Produto: P1 Produto 1"};
    const QStringList groups{QStringLiteral("Traseiro")};
    EXPECT_EQ(pdf.structure(0, groups), heads);
    const QStringList totals{"Total Produto 90 Peças 10.023,750 kg", "Total NF 90 Peças 10.023,750 kg",
                             "Total Data 90 Peças 10.023,750 kg", "Total Família 90 Peças 10.023,750 kg",
                             "Total Geral 90 Peças 10.023,750 kg"};
    EXPECT_EQ(pdf.structure(1, groups), heads + totals);
    const QStringList& page2 = pdf.pages.at(1);
    ASSERT_GE(page2.size(), 2);
    EXPECT_EQ(page2.at(0), QStringLiteral("Mapeamento Expedição Quartos"));
    EXPECT_EQ(page2.at(1), QStringLiteral("Linha Produção: (10) Linha Bovinos"));
    EXPECT_TRUE(page2.contains(
        QStringLiteral("Câmara Lote Sequêncial Banda SISBOV Peso (kg) SIF Habilitação Conforme Para")));

    // Every quarter prints once, in slaughter order, across the two pages.
    static const QRegularExpression detail(QStringLiteral("^3 1 (\\d+) A BR\\d+ "));
    QList<int> sequences;
    for (const QStringList& page : pdf.pages) {
        for (const QString& line : page) {
            if (const auto m = detail.match(line); m.hasMatch())
                sequences << m.captured(1).toInt();
        }
    }
    QList<int> expected(kQuarters);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(sequences, expected);
}

TEST_F(ShippingPdfTest, PageHeaderShowsTheFilterLinesOnEveryPage)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addWeek();
    struct Case
    {
        const char* name;
        double family, qualification, packingList, order;
        bool dates;
        QStringList lines;  // lines every page carries
        QStringList absent; // texts no page carries
    };
    const QString sif = QStringLiteral("Serviço de Inspeção Federal - 123 - Campo Grande-MS R14");
    const Case cases[] = {
        {"no filter: the descriptions of 'all'", 0, 0, 0, 0, false,
         {"Mapeamento Expedição Quartos", "Linha Produção: (10) Linha Bovinos", "Família: <Todas>",
          "Habilitação: <Todas>", "Romaneio: <Nenhum>", "Pedido: <Todos> " + sif},
         {"Data do Abate:", "Carregamento:"}},
        // Family 20 is "Ponta de Agulha" (group 2); order 2 on packing list 5 is its only
        // order with a UE quarter loaded in the range, slaughtered on 01/12/2026.
        {"every filter: codes as typed, the description of the qualification", 20, kDestUe, 5, 2, true,
         {"Mapeamento Expedição Quartos", "Linha Produção: (10) Linha Bovinos",
          "Família: 20 - Ponta de Agulha", "Habilitação: União Europeia", "Romaneio: 5",
          "Pedido: 2 " + sif, "Data do Abate: 01/12/2026 a 01/12/2026",
          "Carregamento: 10/12/2026 08:00:00 a 10/12/2026 18:30:00"},
         {"<Todas>", "<Nenhum>", "<Todos>"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        type(window().edtFamilia(), test.family, &TF_RMapeamentoExpedicaoQuatosV6::edtFamiliaExit);
        type(window().edtHabilitacao(), test.qualification,
             &TF_RMapeamentoExpedicaoQuatosV6::edtHabilitacaoExit);
        type(window().edRomaneio(), test.packingList, &TF_RMapeamentoExpedicaoQuatosV6::edRomaneioExit);
        type(window().edtPedido(), test.order, &TF_RMapeamentoExpedicaoQuatosV6::edtPedidoExit);
        window().cbFiltrarDataAbate()->setChecked(test.dates);
        window().cxDateEditDataAbate()->setDate(QDate(2026, 12, 1));
        window().cxDateEditDataAbateFinal()->setDate(QDate(2026, 12, 1));
        window().cbFiltrarDataCarregamento()->setChecked(test.dates);
        window().cxDtCarregamentoInicial()->setDateTime(QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
        window().cxDtCarregamentoFinal()->setDateTime(QDateTime(QDate(2026, 12, 10), QTime(18, 30)));

        const PdfPages pdf(print());
        ASSERT_GE(pdf.count(), 1);
        for (int page = 0; page < pdf.count(); ++page) {
            const QStringList& lines = pdf.pages.at(page);
            for (const QString& line : test.lines)
                EXPECT_TRUE(lines.contains(line)) << "page " << page + 1 << " lacks " << qPrintable(line);
            for (const QString& text : test.absent)
                EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(text))
                    << "page " << page + 1 << " shows " << qPrintable(text);
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('\n')));
}

TEST_F(ShippingPdfTest, LongConformeParaWrapsInItsColumnAndANegativeWeightPrints)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    // A carcass that conforms to fifteen destinations, loaded with a negative weight (a
    // correction entry).
    const QStringList siglas{"ARAB", "CAN", "CHL", "CHN", "EGY", "EUA", "HKG", "IRN",
                             "ISR", "JPN", "KOR", "MEX", "RUS", "SGP"};
    Piece p;
    p.family = FamTraseiro;
    p.sequence = 41;
    p.loadedWeight = p.entryWeight = -12.345;
    p.conformsTo << kDestUe;
    for (const QString& sigla : siglas)
        p.conformsTo << fixture.addDestination(sigla, QStringLiteral("Destino ") + sigla);
    fixture.addPiece(p);
    p.sequence = 42;
    p.loadedWeight = p.entryWeight = 20.0;
    p.conformsTo.clear();
    fixture.addPiece(p);
    QStringList all = siglas;
    all << QStringLiteral("UE");
    all.sort();
    const QString status = all.join(QLatin1String(", "));
    ASSERT_LT(status.size(), 100); // printed whole, not cut by the query

    const PdfPages pdf(print());
    ASSERT_EQ(pdf.count(), 1);
    const QStringList& lines = pdf.pages.at(0);
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1String("3 1 41 A BR1 -12,345 123 09:00:00 UE ")))
            first = i;
    }
    ASSERT_GE(first, 0) << qPrintable(lines.join(QLatin1Char('\n')));
    // The first part of the text ends the line; the rest follows on lines of its own, before
    // the next quarter's line.
    QString printed = lines[first].mid(QStringLiteral("3 1 41 A BR1 -12,345 123 09:00:00 UE ").size());
    qsizetype next = first + 1;
    for (; next < lines.size() && !lines[next].startsWith(QLatin1String("3 1 42 ")); ++next)
        printed += lines[next];
    EXPECT_GE(next - first, 3) << "wrapped onto " << next - first << " lines";
    ASSERT_LT(next, lines.size());
    EXPECT_EQ(printed.remove(QLatin1Char(' ')), QString(status).remove(QLatin1Char(' ')));
    EXPECT_EQ(lines[next], QStringLiteral("3 1 42 A BR2 20,000 123 09:00:00 UE"));

    // -12,345 + 20,000 = 7,655 at every level.
    for (const char* total : {"Total Produto 2 Peças 7,655 kg", "Total Família 2 Peças 7,655 kg",
                              "Total Geral 2 Peças 7,655 kg"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(total))) << total;
}

// What the totals belong to prints whole however long it is: an order billed on nine
// invoices, a customer's long company name and a product described at length go on over
// further lines of their headings, which grow to hold them. The pages of this small report,
// with its legend under the lines, read right in every other way too (one rule per border
// among them).
TEST_F(ShippingPdfTest, IdentifyingTextsPrintWholeAndEveryPageReadsRight)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addWeek();
    QStringList invoices{QStringLiteral("501")};
    for (int n = 602; n <= 609; ++n) {
        fixture.addInvoice(1, n);
        invoices << QString::number(n);
    }
    const QString customer = QStringLiteral("Açougue Bom Corte Comércio de Carnes Bovinas e Suínas do Mato Grosso do Sul Ltda");
    fixture.exec(QStringLiteral("UPDATE \"QORVA_FIN.CLIENTE\" SET RAZAO_SOCIAL = '%1' WHERE CODIGO_CLIENTE = 7").arg(customer));
    const QString product =
        QStringLiteral("TRASEIRO ESPECIAL COM MAMINHA E FRALDINHA RESFRIADO EMBALADO A VACUO PARA EXPORTACAO UE");
    fixture.exec(QStringLiteral("UPDATE \"QORVA_VEN.PRODUTO\" SET DESCRICAO = '%1' WHERE CODIGO_PRODUTO = 'P1'").arg(product));

    const QString path = print();
    const PrintedPageCheck check(path);
    EXPECT_TRUE(check.faults.isEmpty()) << qPrintable(check.faults.join(QLatin1Char('\n')));

    // The words of a heading and of the lines it grew to, up to the column headings or the
    // first detail line.
    const PdfPages pdf(path);
    auto headingWords = [&](const QString& start) {
        for (const QStringList& page : pdf.pages) {
            const auto at = std::find_if(page.begin(), page.end(), [&](const QString& l) { return l.startsWith(start); })
                - page.begin();
            if (at == page.size())
                continue;
            QStringList words;
            for (qsizetype i = at; i < page.size() && !page[i].startsWith(QStringLiteral("Horário da"))
                 && !page[i].startsWith(QStringLiteral("3 1 "));
                 ++i)
                words << page[i].split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
            return words;
        }
        return QStringList();
    };
    const QStringList order = headingWords(QStringLiteral("Pedido: PED-1 "));
    for (const QString& invoice : invoices)
        EXPECT_TRUE(order.contains(invoice)) << qPrintable(invoice) << " in " << qPrintable(order.join(' '));
    for (const QString& word : customer.split(QLatin1Char(' ')))
        EXPECT_TRUE(order.contains(word)) << qPrintable(word) << " in " << qPrintable(order.join(' '));
    const QStringList described = headingWords(QStringLiteral("Produto: P1 "));
    for (const QString& word : product.split(QLatin1Char(' ')))
        EXPECT_TRUE(described.contains(word)) << qPrintable(word) << " in " << qPrintable(described.join(' '));
    EXPECT_FALSE(pdf.rawPages.join(QString()).contains(QChar(0x2026)));
}

TEST_F(ShippingPdfTest, LegendLeavesZeroGroupCellsEmptyAndAlwaysPrintsTotalGeral)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    struct Case
    {
        const char* name;
        std::function<void()> rows;
        QList<LegendRow> legend;
    };
    const QString ue = QStringLiteral("UE - União Europeia");
    const Case cases[] = {
        // Result A: Traseiro 110,000 and Dianteiro 100,500 + 99,250; B: the four Ponta de
        // Agulha quarters; C: two Traseiro quarters of 11/12.
        {"the week", [this] { addWeek(); },
         {{ue, "A", {"1", "110,000", "2", "199,750", "", "", "3", "309,750"}},
          {ue, "B", {"", "", "", "", "4", "1.342,125", "4", "1.342,125"}},
          {ue, "C", {"2", "250,250", "", "", "", "", "2", "250,250"}},
          {"", "", {"3", "360,250", "2", "199,750", "4", "1.342,125", "9", "1.902,125"}}}},
        // A Traseiro quarter weighing nothing: its weight cell stays empty, Total Geral prints
        // 0,000 on the row and on the total line.
        {"a zero weight", [this] {
             Piece p;
             p.loadedWeight = p.entryWeight = 0;
             fixture.addPiece(p);
         },
         {{ue, "A", {"1", "", "", "", "", "", "1", "0,000"}},
          {"", "", {"1", "", "", "", "", "", "1", "0,000"}}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts without loaded pieces: the earlier case's quarters drop out.
        fixture.exec(QStringLiteral("DELETE FROM \"QORVA_VEN.ITEM_PEDIDO_LOTE\""));
        test.rows();
        const PdfPages pdf(print(QStringLiteral("%1.pdf").arg(&test - cases)));
        ASSERT_GE(pdf.count(), 1);
        EXPECT_TRUE(pdf.pages.last().contains(QStringLiteral("Legenda")));
        EXPECT_EQ(legendRows(pdf.rawPages.last()), test.legend);
    }
}

// Two quarters of a heavy lot, 9.876.540 kg each: wider than their cells at the report's
// font sizes, every weight still prints with every digit and its three decimals, in the
// detail lines, the group totals, the grand total and the legend.
TEST_F(ShippingPdfTest, HeavyWeightsPrintEveryDigit)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    for (int family : {FamTraseiro, FamDianteiro}) {
        Piece p;
        p.family = family;
        p.sequence = family;
        p.loadedWeight = p.entryWeight = 9876540;
        fixture.addPiece(p);
    }
    fixture.addInvoice(1, 501);
    const PdfPages pdf(print());
    ASSERT_GE(pdf.count(), 1);
    QStringList all;
    for (const QStringList& page : pdf.pages)
        all << page;
    static const QRegularExpression decimals(QStringLiteral("\\d,(\\d*)"));
    for (auto it = decimals.globalMatch(all.join(QLatin1Char('\n'))); it.hasNext();) {
        const auto m = it.next();
        EXPECT_EQ(m.captured(1).size(), 3) << qPrintable(m.captured());
    }
    // A total wider than its cell runs up to its "kg".
    static const QRegularExpression total(QStringLiteral("^Total (Produto|NF|Data|Família) 1 Peças 9\\.876\\.540,000 ?kg$"));
    EXPECT_EQ(all.filter(total).size(), 2 * 4) << qPrintable(all.join(QLatin1Char('\n')));
    EXPECT_TRUE(all.contains(QStringLiteral("Total Geral 2 Peças 19.753.080,000 kg")));
    const QString ue = QStringLiteral("UE - União Europeia");
    const QList<LegendRow> legend = legendRows(pdf.rawPages.last());
    ASSERT_FALSE(legend.isEmpty());
    EXPECT_EQ(legend.first(),
              (LegendRow{ue, "A", {"1", "9.876.540,000", "1", "9.876.540,000", "", "", "2", "19.753.080,000"}}));
    EXPECT_TRUE(pdf.pages.last().contains(QStringLiteral("1 9.876.540,000 1 9.876.540,000 2 19.753.080,000")))
        << "the legend's total line";
}

TEST_F(ShippingPdfTest, LegendThatDoesNotFitTheLastPageStartsANewPageWhole)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    // Forty-four quarters of 100 kg fill most of the first page: their group footers still
    // fit below them, the legend (about 50 mm high) does not.
    constexpr int kQuarters = 44;
    for (int i = 1; i <= kQuarters; ++i) {
        Piece p;
        p.sequence = i;
        p.loadedWeight = p.entryWeight = 100.0;
        fixture.addPiece(p);
    }
    const PdfPages pdf(print());
    ASSERT_EQ(pdf.count(), 2);
    EXPECT_TRUE(pdf.pages.at(0).contains(QStringLiteral("Total Família 44 Peças 4.400,000 kg")));
    EXPECT_FALSE(pdf.pages.at(0).contains(QStringLiteral("Legenda")));
    EXPECT_TRUE(pdf.pages.at(1).contains(QStringLiteral("Legenda")));
    const QString ue = QStringLiteral("UE - União Europeia");
    const QList<LegendRow> legend{{ue, "A", {"44", "4.400,000", "", "", "", "", "44", "4.400,000"}},
                                  {"", "", {"44", "4.400,000", "", "", "", "", "44", "4.400,000"}}};
    EXPECT_EQ(legendRows(pdf.rawPages.at(1)), legend);
    const QString grandTotal = QStringLiteral("Total Geral 44 Peças 4.400,000 kg");
    EXPECT_EQ(pdf.pages.at(0).count(grandTotal) + pdf.pages.at(1).count(grandTotal), 1);
}

TEST_F(ShippingPdfTest, LegendLeftOutWhenUntickedOrEmptyWhileTheGrandTotalPrints)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    struct Case
    {
        const char* name;
        bool ticked;
        bool piecesGoneBeforePrinting;
        bool secondSession; // the legend read beside the rows
        bool shown;
    };
    // Without a second session the legend is read while the report prints, and pieces
    // unloaded after the rows were read leave it without rows. (On a second session it is
    // read at some moment between the rows and the printing.)
    const Case cases[] = {
        {"ticked", true, false, true, true},
        {"unticked", false, false, true, false},
        {"ticked, no second session, pieces unloaded: no legend rows", true, true, false, false},
    };
    const QString away = fixture.path() + QStringLiteral(".away");
    addWeek();
    fixture.exec(QStringLiteral("CREATE TABLE LOADED AS SELECT * FROM \"QORVA_VEN.ITEM_PEDIDO_LOTE\""));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fixture.exec(QStringLiteral("DELETE FROM \"QORVA_VEN.ITEM_PEDIDO_LOTE\"; "
                                    "INSERT INTO \"QORVA_VEN.ITEM_PEDIDO_LOTE\" SELECT * FROM LOADED"));
        window().CkB_ExibirLegenda()->setChecked(test.ticked);
        if (!test.secondSession) {
            ASSERT_TRUE(QFile::rename(fixture.path(), away));
        }
        const PdfPages pdf(print(QStringLiteral("%1.pdf").arg(&test - cases), [&] {
            if (test.piecesGoneBeforePrinting)
                fixture.exec(QStringLiteral("DELETE FROM \"QORVA_VEN.ITEM_PEDIDO_LOTE\""));
        }));
        if (!test.secondSession) {
            ASSERT_TRUE(QFile::rename(away, fixture.path()));
        }
        ASSERT_EQ(pdf.count(), 4);
        const QStringList& last = pdf.pages.last();
        EXPECT_TRUE(last.contains(QStringLiteral("Total Geral 9 Peças 1.902,125 kg")));
        EXPECT_EQ(last.contains(QStringLiteral("Legenda")), test.shown);
        EXPECT_EQ(last.join(QLatin1Char('\n')).contains(QStringLiteral("Pesos (kg)")), test.shown);
    }
}

TEST_F(ShippingPdfTest, EmissionDateOnEveryPageOrOnNone)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addWeek();
    struct Case
    {
        const char* name;
        QVariant flag; // invalid: no parameters row
        bool shown;
    };
    const Case cases[] = {
        {"flag 1", 1, true},
        {"flag 0", 0, false},
        {"flag without a value", QVariant(QMetaType::fromType<int>()), false},
        {"no parameters row", QVariant(), false},
    };
    static const QRegularExpression emission(
        QStringLiteral("^KESTRONA Software Usuário: DEMO Emissão: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d Página \\d de 4$"));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fixture.exec(QStringLiteral("DELETE FROM \"QORVA_PEC.PARAMETROS\""));
        if (test.flag.isValid())
            fixture.setEmissionDateFlag(test.flag);
        const PdfPages pdf(print(QStringLiteral("%1.pdf").arg(&test - cases)));
        ASSERT_EQ(pdf.count(), 4);
        for (int page = 0; page < pdf.count(); ++page) {
            const QString footer = pdf.pages.at(page).last();
            if (test.shown) {
                EXPECT_TRUE(emission.match(footer).hasMatch()) << qPrintable(footer);
                EXPECT_TRUE(footer.endsWith(QStringLiteral("Página %1 de 4").arg(page + 1))) << qPrintable(footer);
            } else {
                EXPECT_EQ(footer, QStringLiteral("KESTRONA Software Usuário: DEMO Página %1 de 4").arg(page + 1));
            }
        }
    }
}

TEST_F(ShippingPdfTest, LogoIsFetchedOnceAcrossTwoRunsOfTheWindow)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addWeek();
    QImage wide(40, 20, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QImage square(30, 30, QImage::Format_RGB32);
    square.fill(Qt::blue);
    struct Case
    {
        const char* name;
        QImage first;  // the company's logo on the first run
        QImage second; // its logo changed before the second run
        QString printed; // the logo both runs print, as pdfimages gives its size
    };
    const Case cases[] = {
        {"a logo changed between runs keeps the first", wide, square, "40x20"},
        {"no logo at first is not asked for again", QImage(), wide, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        form.reset(); // a new window, whose logo has not been asked for
        for (int run = 0; run < 2; ++run) {
            fixture.setLogo(run == 0 ? test.first : test.second);
            const QString path = print(QStringLiteral("%1-%2.pdf").arg(&test - cases).arg(run));
            QStringList expected;
            for (int page = 1; !test.printed.isEmpty() && page <= 4; ++page)
                expected << QStringLiteral("%1:%2").arg(page).arg(test.printed);
            EXPECT_EQ(pdfImages(path), expected) << "run " << run + 1;
        }
    }
}

} // namespace
