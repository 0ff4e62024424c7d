/*
 * Steps a paginator through the report and moves finished pages into a page store, going only as
 * far as the caller asks. A production begins with a reset, the before-print handler and, if the
 * report prints its page count, a counting run on a separate paginator; only then is the lasting
 * paginator created. The layout calls alternate one step with one collection until they have
 * enough pages or the paginator is done. The passes share one font table and one print time, and
 * outline entries arrive through a hook as groups start.
 */
#include "platform/report/report_document.h"

namespace r14::report {

ReportDocument::ReportDocument(Report& report)
    : m_report(report)
{
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::start(const ProgressCallback& progress, const FirstPageCallback& firstPageAhead)
{
    // Stays null until the count has ended, so an exception before that leaves the document not
    // started.
    m_paginator.reset();
    m_pages.clear();
    m_knownCount = 0;
    m_printTime = QDateTime::currentDateTime();
    m_report.fireBeforePrint();
    if (m_report.usesPageCount()) {
        if (firstPageAhead) {
            Paginator first(m_report, m_fonts, true, m_printTime);
            while (first.pagesCompleted() == 0 && first.step()) {
            }
            auto pages = first.takePages();
            if (!pages.empty())
                firstPageAhead(std::move(pages.front()));
        }
        Paginator counter(m_report, m_fonts, false, m_printTime);
        int steps = 0;
        // Progress is told once in 4096 steps, with 0 for the count because it is still unknown.
        while (counter.step()) {
            if (progress && ++steps % 4096 == 0)
                progress(counter.pagesCompleted(), 0);
        }
        m_knownCount = counter.pagesCompleted();
    }
    m_paginator = std::make_unique<Paginator>(m_report, m_fonts, true, m_printTime);
    m_outline.clear();
    recordOutline();
}

void ReportDocument::recordOutline()
{
    const DataPipeline* data = m_report.pipeline();
    if (m_report.outline().empty() || !data)
        return;
    // By the paginator's group index: the outline level and the column of its title.
    const auto& groups = m_report.groups();
    // Groups outside the outline keep -1, which makes the hook skip them.
    std::vector<std::pair<int, int>> levelOf(groups.size(), {-1, -1});
    for (size_t l = 0; l < m_report.outline().size(); ++l) {
        const Report::OutlineLevel& level = m_report.outline()[l];
        for (size_t g = 0; g < groups.size(); ++g)
            if (groups[g]->name() == level.group)
                levelOf[g] = {int(l), data->columnIndex(level.titleField)};
    }
    m_paginator->setGroupStartHook(
        [this, data, levelOf = std::move(levelOf)](int group, int row, int page) {
            const auto [level, column] = levelOf[size_t(group)];
            if (level < 0)
                return;
            // A negative column still yields an entry, with an empty title.
            const QVariant value = column >= 0 ? data->value(row, column) : QVariant();
            const QString title =
                value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime
                ? value.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                : value.toString();
            m_outline.push_back({level, page, title});
        });
}

void ReportDocument::collect()
{
    for (auto& p : m_paginator->takePages())
        m_pages.append(std::move(p));
}

bool ReportDocument::ensurePage(int index)
{
    if (!m_paginator)
        start();
    // A negative index lays out nothing here; one past the end runs the report to its end before
    // the answer is false.
    while (index >= m_pages.size() && !m_paginator->isDone()) {
        m_paginator->step();
        collect();
    }
    return index >= 0 && index < m_pages.size();
}

bool ReportDocument::layoutMore(int maxPages)
{
    if (!m_paginator)
        start();
    // With 10 pages kept and maxPages 4 the target is 14; zero or less counts as 1.
    const int target = m_pages.size() + qMax(1, maxPages);
    while (m_pages.size() < target && !m_paginator->isDone()) {
        m_paginator->step();
        collect();
    }
    return !m_paginator->isDone();
}

void ReportDocument::layoutAll(const ProgressCallback& progress)
{
    while (layoutMore(64)) {
        if (progress)
            progress(pagesLaidOut(), m_knownCount);
    }
    if (progress)
        progress(pagesLaidOut(), pageCount());
}

int ReportDocument::pageCount() const
{
    if (isComplete())
        return m_pages.size();
    // With 12 pages counted and 5 laid out this gives 12; without a count it gives 5.
    return m_knownCount > 0 ? m_knownCount : m_pages.size();
}

double ReportDocument::progress() const
{
    if (!m_paginator)
        return 0;
    if (m_paginator->isDone())
        return 1;
    // 250 of 1000 rows gives 0.25; the test avoids dividing by zero when there are no rows.
    return m_paginator->rowCount() > 0 ? double(m_paginator->rowsDone()) / m_paginator->rowCount() : 0;
}

const PageDisplayList& ReportDocument::page(int index)
{
    return m_pages.at(index);
}

void ReportDocument::releasePage(int index)
{
    m_pages.release(index);
}

size_t ReportDocument::approximateBytes() const
{
    return m_pages.approximateBytes();
}

} // namespace r14::report
