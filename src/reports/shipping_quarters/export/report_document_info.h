#pragma once
// What a file of a run tells of it: the report's caption as its title, the page header's
// filter lines as its subject ("; " between lines), the user as its author, the library and
// its version as its creator, in Portuguese (Brazil). Fires the page header's before-print
// handler, which fills the filter lines from the run's filter.

#include "platform/report/document_info.h"

namespace r14::report {
class Report;
}

namespace r14::shipping {

r14::report::DocumentInfo runDocumentInfo(const r14::report::Report& report, const QString& user);

} // namespace r14::shipping
