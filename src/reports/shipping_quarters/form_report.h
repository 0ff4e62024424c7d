#pragma once
// The report a shipping-quarters window produces: the layout of ppRelatorio bound to the
// window's data and state, what a run changes in it by name, and its way to the screen, the
// printer or a PDF file.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace r14::report {
class Report;
}

namespace r14::reports {

class ShippingQuartersData;
class TF_RMapeamentoExpedicaoQuatosV6;

class FormReport
{
public:
    FormReport(TF_RMapeamentoExpedicaoQuatosV6& form, ShippingQuartersData& data);
    ~FormReport();
    FormReport(const FormReport&) = delete;
    FormReport& operator=(const FormReport&) = delete;

    r14::report::Report& ppRelatorio();

    void ConfigurarColunas();
    void ConfigurarLegenda();

    // A label's caption and an element's visibility, found by name.
    void setCaption(const QString& label, const QString& caption);
    void setVisible(const QString& element, bool visible);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Step 14 of a run: the report in a preview window owned by `owner` (released when it closes,
// also when showing fails), or through the print dialog to the printer.
void previewReport(QWidget* owner, r14::report::Report& report);
void printReport(QWidget* owner, r14::report::Report& report);

// The report written to a PDF file without a dialog; `progress` hears of every page produced.
// Returns the number of pages.
int writeReportPdf(r14::report::Report& report, const QString& path,
                   const std::function<void(int page)>& progress = {});

} // namespace r14::reports
