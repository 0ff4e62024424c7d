// The shipping-quarters report as the window writes it to a PDF file, read back as text with
// pdftotext on a small embedded host database. Every expected count and weight is worked out
// from the pieces the test inserts, never from the report's own totals.

#include "shipping_fixture.h"

#include "forms/error_display.h"
#include "platform/report/report.h"
#include "reports/shipping_quarters/currency_edit.h"
#include "reports/shipping_quarters/form_report.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using r14::reports::ShippingQuartersData;
using r14::reports::TF_RMapeamentoExpedicaoQuatosV6;
using namespace r14::test;

namespace {

// Output of a poppler tool; an empty string (and a test failure) when it does not run.
QString runTool(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " failed: " << tool.readAllStandardError().constData();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The pages of a PDF file as pdftotext lays them out, each as its lines with runs of blanks
// squeezed to one, so a test compares what a reader sees without counting spaces.
struct PdfPages
{
    QList<QStringList> pages;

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
    QString all() const { return pages.isEmpty() ? QString() : rawPages.join(QLatin1Char('\f')); }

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

    QStringList rawPages;
};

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
    void type(r14::reports::TCurrencyEdit* edit, double value,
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
            r14::reports::writeReportPdf(report, path);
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

TEST_F(ShippingPdfTest, SecondShippingDateStartsANewPageUnderTheRepeatedHeaders)
{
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

TEST_F(ShippingPdfTest, PageHeaderShowsTheFilterLinesOnEveryPage)
{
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

} // namespace
