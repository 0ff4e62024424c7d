#include "reports/shipping_quarters/export/xlsx_save_command.h"

#include "lookup/wait_cursor.h"
#include "reports/shipping_quarters/export/shipping_quarters_xlsx.h"

#include <QFileDialog>
#include <QProgressDialog>

namespace r14::shipping {

namespace {

// A report writes faster than this only when it is small: no progress window then.
constexpr int kProgressAfterMs = 500;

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
    writeShippingQuartersXlsx(run, path, [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
    });
}

} // namespace r14::shipping
