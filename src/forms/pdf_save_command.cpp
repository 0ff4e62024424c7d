#include "forms/pdf_save_command.h"

#include "forms/long_work.h"
#include "platform/report/report_output.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace r14::forms {

namespace {

const QString kFolderKey = QStringLiteral("Visualizacao/PastaPdf");

QSettings userSettings()
{
    // Named here, not by the host's application object, which may name nothing.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("r14quartos"),
                     QStringLiteral("r14quartos"));
}

} // namespace

QString lastPdfFolder()
{
    const QString kept = userSettings().value(kFolderKey).toString();
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

bool SalvarPdf(r14::report::ReportDocument& document, const QString& proposedName, QWidget* parent)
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();

    LongWork work(parent, QStringLiteral("Gerando o PDF..."));
    r14::report::renderToPdf(document, path, work.progress());
    // Only a folder that took a file is worth proposing again.
    userSettings().setValue(kFolderKey, QFileInfo(path).absolutePath());
    return true;
}

} // namespace r14::forms
