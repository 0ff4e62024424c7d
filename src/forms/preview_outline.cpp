#include "forms/preview_outline.h"

#include <QHeaderView>

namespace r14::forms {

namespace {

constexpr int kPageRole = Qt::UserRole;

} // namespace

PreviewOutline::PreviewOutline(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("Indice"));
    setHeaderLabel(QStringLiteral("Índice"));
    header()->setStretchLastSection(true);
    setUniformRowHeights(true); // thousands of orders stay quick to show
    setMinimumWidth(120);
    hide();
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit pageChosen(item->data(0, kPageRole).toInt()); });
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { emit pageChosen(item->data(0, kPageRole).toInt()); });
}

void PreviewOutline::fill(const std::vector<r14::report::ReportDocument::OutlineEntry>& entries)
{
    clear();
    // The last item of each level: an entry hangs under the last one of a lower level.
    std::vector<std::pair<int, QTreeWidgetItem*>> open;
    for (const auto& entry : entries) {
        while (!open.empty() && open.back().first >= entry.level)
            open.pop_back();
        auto* item =
            open.empty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(open.back().second);
        item->setText(0, entry.title);
        item->setToolTip(0, QStringLiteral("Página %1").arg(entry.page + 1));
        item->setData(0, kPageRole, entry.page + 1);
        open.emplace_back(entry.level, item);
    }
    expandToDepth(0); // the families open on their dates; orders wait for a click
    setVisible(!entries.empty());
}

} // namespace r14::forms
