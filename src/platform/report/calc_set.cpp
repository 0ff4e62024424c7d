/*
 * Keeps the running sums and counts of a report's DB calcs while its records are traversed.
 * collect() comes first: it builds the states and column list that accumulate() walks and the
 * index that value() looks up. After that, accumulate() adds records, resetGroupLevel() restarts
 * the totals of one group level, and value() can be read at any point in between.
 */
#include "platform/report/calc_set.h"

#include <algorithm>

namespace r14::report {

void CalcSet::collect(const Report& report)
{
    m_states.clear();
    m_index.clear();
    m_columns.clear();
    for (Band* band : report.bands()) {
        for (const auto& e : band->elements()) {
            if (e->kind() != ElementKind::DbCalc)
                continue;
            const auto* calc = static_cast<const DbCalc*>(e.get());
            const int column = report.pipeline() ? report.pipeline()->columnIndex(calc->field()) : -1;
            const int reset = calc->resetGroup().isEmpty() ? -1 : report.groupIndex(calc->resetGroup());
            int slot = -1;
            // A count needs no column, so it keeps slot -1 and works without a pipeline. Sums over
            // one column share a slot: columns 4, 7, 4 get slots 0, 1, 0, and m_columns ends as
            // {4, 7}.
            if (calc->calcKind() != CalcKind::Count && column >= 0) {
                const auto known = std::find(m_columns.begin(), m_columns.end(), column);
                slot = int(known - m_columns.begin());
                if (known == m_columns.end())
                    m_columns.push_back(column);
            }
            m_index.insert(calc, int(m_states.size()));
            m_states.push_back({calc, slot, reset, 0, {}});
        }
    }
}

void CalcSet::accumulate(const DataPipeline* data, int row)
{
    // A report sums the same few columns into many totals: each is read once a row.
    m_rowValues.resize(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        bool isNull = true;
        // Without a pipeline isNull stays true, so sums gain nothing while counts still advance.
        const double v = data ? data->number(row, m_columns[i], &isNull) : 0.0;
        m_rowValues[i] = isNull ? std::optional<double>() : v;
    }
    for (State& s : m_states) {
        if (s.calc->calcKind() == CalcKind::Count)
            ++s.count;
        else if (s.slot >= 0 && m_rowValues[size_t(s.slot)])
            s.sum.add(*m_rowValues[size_t(s.slot)]);
    }
}

void CalcSet::resetGroupLevel(int level)
{
    for (State& s : m_states) {
        if (s.resetLevel == level) {
            s.count = 0;
            s.sum.clear();
        }
    }
}

QVariant CalcSet::value(const DbCalc* calc) const
{
    const auto it = m_index.constFind(calc);
    if (it == m_index.constEnd())
        return {};
    const State& s = m_states[size_t(*it)];
    if (s.calc->calcKind() == CalcKind::Count)
        return QVariant(qlonglong(s.count));
    return QVariant(s.sum.value());
}

} // namespace r14::report
