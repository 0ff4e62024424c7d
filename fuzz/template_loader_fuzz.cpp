// The report template loader on any text: it loads or refuses with the loader's error
// (std::runtime_error), and what loads lies on its page: every band's height and every
// element's place and size, in the report and in each sub-report, is a length between 0 and
// the longest side of its page, and the printable area is no larger than the page.
// A template that names a picture file is left out: the file would be read from this
// machine, and decoding pictures is Qt's.

#include "fuzz_support.h"

#include "platform/report/band.h"
#include "platform/report/element.h"
#include "platform/report/report.h"
#include "platform/report/template_loader.h"

#include <stdexcept>

namespace {

using namespace r14::report;

void requireWithin(Micro value, Micro extent, const char* what, const QString& name)
{
    r14::fuzz::require(value >= 0 && value <= extent, "every length lies on the page", [&] {
        return QStringLiteral("%1 of %2: %3 (the page's longest side: %4)")
            .arg(QLatin1String(what), name)
            .arg(value)
            .arg(extent);
    });
}

// A sub-report may name a paper of its own; its lengths lie on that page.
void requireOnThePage(const Report& report)
{
    const Micro extent = qMax(report.pageWidth(), report.pageHeight());
    r14::fuzz::require(report.printableWidth() <= report.pageWidth()
                           && report.printableHeight() <= report.pageHeight(),
                       "the printable area lies on the page", [&] { return report.name(); });
    for (const Band* band : report.bands()) {
        requireWithin(band->height(), extent, "the height", band->name());
        for (const auto& e : band->elements()) {
            requireWithin(e->left(), extent, "the left", e->name());
            requireWithin(e->top(), extent, "the top", e->name());
            requireWithin(e->width(), extent, "the width", e->name());
            requireWithin(e->height(), extent, "the height", e->name());
            if (const auto* sub = dynamic_cast<const SubReport*>(e.get()))
                requireOnThePage(sub->report());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = r14::fuzz::bytesOf(data, size);
    if (json.contains("resource"))
        return 0;
    std::unique_ptr<Report> report;
    try {
        report = TemplateLoader::loadJson(json);
    } catch (const std::runtime_error&) {
        return 0;
    }
    requireOnThePage(*report);
    return 0;
}
