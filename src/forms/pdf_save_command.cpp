#include "forms/pdf_save_command.h"

#include "forms/long_work.h"
#include "platform/files/user_settings.h"
#include "platform/report/report.h"
#include "platform/report/report_output.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QStandardPaths>

namespace r14::forms {

namespace {

const QString kFolderKey = QStringLiteral("Visualizacao/PastaPdf");
const QString kPdfAKey = QStringLiteral("Visualizacao/PdfA");

// The report's document information with PDF/A as chosen, for one file: the report's own
// comes back however the write ends.
class PdfAChoice
{
public:
    PdfAChoice(r14::report::Report& report, bool pdfA)
        : m_report(report)
        , m_kept(report.documentInfo())
    {
        r14::report::DocumentInfo info = m_kept;
        info.pdfA = pdfA;
        m_report.setDocumentInfo(info);
    }
    ~PdfAChoice() { m_report.setDocumentInfo(m_kept); }
    PdfAChoice(const PdfAChoice&) = delete;
    PdfAChoice& operator=(const PdfAChoice&) = delete;

private:
    r14::report::Report& m_report;
    const r14::report::DocumentInfo m_kept;
};

// Qt's own dialog lays itself out on a grid: the box takes a row of its own below the file
// type, where a clerk meets it before "Salvar".
QCheckBox* addPdfABox(QFileDialog& dialog)
{
    auto* box = new QCheckBox(QString::fromUtf8(kPdfABoxCaption), &dialog);
    box->setObjectName(QStringLiteral("PdfA"));
    box->setChecked(r14::files::UserSettings().value(kPdfAKey, false).toBool());
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

} // namespace

QString lastPdfFolder()
{
    const QString kept = r14::files::UserSettings().value(kFolderKey).toString();
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

bool savePdf(r14::report::ReportDocument& document, const QString& proposedName, QWidget* parent)
{
    // Qt's own dialog: the same on every desktop, and in Portuguese with the library's texts.
    QFileDialog dialog(parent, QStringLiteral("Salvar como PDF"));
    dialog.setObjectName(QStringLiteral("SalvarPdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf8(kPdfFilter));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(lastPdfFolder());
    dialog.selectFile(proposedName);
    const QCheckBox* pdfA = addPdfABox(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();

    LongWork work(parent, QStringLiteral("Gerando o PDF..."));
    {
        const PdfAChoice archive(document.report(), pdfA->isChecked());
        r14::report::renderToPdf(document, path, work.progress());
    }
    // Only a folder that took a file is worth proposing again, and the kind of file with it.
    r14::files::UserSettings settings;
    settings.setValue(kFolderKey, QFileInfo(path).absolutePath());
    settings.setValue(kPdfAKey, pdfA->isChecked());
    return true;
}

} // namespace r14::forms
