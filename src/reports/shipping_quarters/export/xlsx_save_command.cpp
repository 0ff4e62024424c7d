#include "reports/shipping_quarters/export/xlsx_save_command.h"

#include "forms/long_statements.h"
#include "forms/long_work.h"
#include "platform/db/mem_dataset.h"
#include "reports/shipping_quarters/export/shipping_quarters_xlsx.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"

#include <QFileDialog>

namespace r14::shipping {

namespace {

// From this many rows on the window is there at once: most of the work (the legend's query,
// libxlsxwriter closing the workbook) goes by without the count moving, and a window that
// waited for it would come late or not at all.
constexpr int kProgressAtOnceRows = 10000;

} // namespace

void saveSpreadsheet(ShippingQuartersRun& run, QWidget* parent)
{
    // Qt's own dialog: the same on every desktop, and in Portuguese with the library's texts.
    QFileDialog dialog(parent, QStringLiteral("Salvar como planilha"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf8(kExcelFilter));
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.selectFile(QStringLiteral("Mapeamento Expedição Quartos.xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();

    r14::forms::LongWork work(parent, QStringLiteral("Gerando a planilha..."));
    if (run.data().cds_Relatorio().recordCount() >= kProgressAtOnceRows)
        work.showNow();
    // The legend's query runs while the rows are written: "Cancelar" stops it too.
    r14::forms::runLongStatements(work, run.data().connection(),
                                  [&] { writeShippingQuartersXlsx(run, path, work.progress()); });
}

} // namespace r14::shipping
