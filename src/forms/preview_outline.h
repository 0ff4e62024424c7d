#pragma once
// The preview's outline: a side panel with the report's groups as a tree (the same entries as
// the PDF's bookmarks, e.g. family › shipping date › order); picking an entry, by click or by
// the keys, shows the page where that group starts. Hidden while the report has none.

#include "platform/report/report_document.h"

#include <QTreeWidget>

namespace r14::forms {

class PreviewOutline : public QTreeWidget
{
    Q_OBJECT

public:
    explicit PreviewOutline(QWidget* parent = nullptr);

    // Shows `entries` (nested by level), or hides the panel when there are none.
    void fill(const std::vector<r14::report::ReportDocument::OutlineEntry>& entries);

signals:
    // 1-based.
    void pageChosen(int page);
};

} // namespace r14::forms
