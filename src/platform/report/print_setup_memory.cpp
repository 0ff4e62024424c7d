/*
 * Stores a printer's set-up in the user's settings and puts it back into another QPrinter later.
 * Both directions go through the same group, derived from the document name, so what one call
 * saves the other finds under the same keys. Enumerations are stored as plain integers, so the
 * saved numbers depend on Qt's enum values.
 */
#include "platform/report/print_setup_memory.h"

#include "platform/files/user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace r14::report {

namespace {

// Leaves both groups open for the caller, whose keys then resolve inside them. Names that differ
// only in slashes share one set-up: "A/B" and "A_B" both give "A_B".
void openGroup(QSettings& settings, const QString& documentName)
{
    settings.beginGroup(QStringLiteral("impressao"));
    // A document name may hold what QSettings reads as a path.
    settings.beginGroup(QString(documentName).replace(u'/', u'_').replace(u'\\', u'_'));
}

} // namespace

void restorePrintSetup(QPrinter& printer, const QString& documentName)
{
    r14::files::UserSettings settings;
    openGroup(settings, documentName);
    // Saving always writes this key, so its absence means nothing was saved and the printer stays
    // untouched.
    if (!settings.contains(QStringLiteral("copias")))
        return;
    const QString printerName = settings.value(QStringLiteral("impressora")).toString();
    const QString folder = settings.value(QStringLiteral("pasta")).toString();
    // If the saved folder is gone, the printer name is empty too, and the printer keeps its
    // current destination.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        printer.setOutputFileName(QDir(folder).filePath(documentName + QStringLiteral(".pdf")));
    } else if (!printerName.isEmpty()
               && QPrinterInfo::availablePrinterNames().contains(printerName)) {
        printer.setPrinterName(printerName);
    }
    // A value that does not parse as a number gives 0, raised here to 1.
    printer.setCopyCount(qMax(1, settings.value(QStringLiteral("copias")).toInt()));
    printer.setCollateCopies(settings.value(QStringLiteral("agrupar"), true).toBool());
    printer.setDuplex(QPrinter::DuplexMode(
        settings.value(QStringLiteral("frenteVerso"), int(QPrinter::DuplexNone)).toInt()));
    printer.setColorMode(
        QPrinter::ColorMode(settings.value(QStringLiteral("cor"), int(QPrinter::Color)).toInt()));
    const QPageSize size(
        QPageSize::PageSizeId(settings.value(QStringLiteral("papel"), int(QPageSize::A4)).toInt()));
    const auto orientation = QPageLayout::Orientation(
        settings.value(QStringLiteral("orientacao"), int(QPageLayout::Portrait)).toInt());
    // An id of QPageSize::Custom gives an invalid size; the printer then keeps both its page size
    // and its orientation.
    if (size.isValid()) {
        printer.setPageSize(size);
        printer.setPageOrientation(orientation);
    }
}

void savePrintSetup(const QPrinter& printer, const QString& documentName)
{
    r14::files::UserSettings settings;
    openGroup(settings, documentName);
    // Only one destination is kept, the other being overwritten with an empty string.
    const bool toFile = !printer.outputFileName().isEmpty();
    settings.setValue(QStringLiteral("impressora"), toFile ? QString() : printer.printerName());
    settings.setValue(QStringLiteral("pasta"),
                      toFile ? QFileInfo(printer.outputFileName()).absolutePath() : QString());
    settings.setValue(QStringLiteral("copias"), printer.copyCount());
    settings.setValue(QStringLiteral("agrupar"), printer.collateCopies());
    settings.setValue(QStringLiteral("frenteVerso"), int(printer.duplex()));
    settings.setValue(QStringLiteral("cor"), int(printer.colorMode()));
    const QPageLayout layout = printer.pageLayout();
    settings.setValue(QStringLiteral("papel"), int(layout.pageSize().id()));
    settings.setValue(QStringLiteral("orientacao"), int(layout.orientation()));
}

} // namespace r14::report
