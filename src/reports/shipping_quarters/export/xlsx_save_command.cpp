#include "reports/shipping_quarters/export/xlsx_save_command.h"

#include "lookup/wait_cursor.h"
#include "platform/db/mem_dataset.h"
#include "reports/shipping_quarters/export/shipping_quarters_xlsx.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QProgressDialog>

namespace r14::shipping {

namespace {

// A report writes faster than this only when it is small: no progress window then.
constexpr int kProgressAfterMs = 500;
// From this many rows on the window is there at once: most of the work (the legend's query,
// libxlsxwriter closing the workbook) goes by without the count moving, and a window that
// waited for it would come late or not at all.
constexpr int kProgressAtOnceRows = 10000;

} // namespace

void SalvarPlanilha(ShippingQuartersRun& run, QWidget* parent)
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

    r14::lookup::WaitCursor hourglass;
    QProgressDialog progress(QStringLiteral("Gerando a planilha..."), QString(), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressAfterMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false); // at 100 % it stays while the workbook closes
    const bool large = run.data().cds_Relatorio().recordCount() >= kProgressAtOnceRows;
    if (large) {
        progress.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // on screen now
    }
    writeShippingQuartersXlsx(run, path, [&progress, large](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        // The window is up before its own rule would show it: its count is painted here.
        if (large)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

} // namespace r14::shipping
