#include "platform/report/calc_set.h"

namespace r14::report {

void CalcSet::collect(const Report& report)
{
    m_states.clear();
    m_index.clear();
    for (Band* band : report.bands()) {
        for (const auto& e : band->elements()) {
            if (e->kind() != ElementKind::DbCalc)
                continue;
            const auto* calc = static_cast<const DbCalc*>(e.get());
            const int column = report.pipeline() ? report.pipeline()->columnIndex(calc->field()) : -1;
            const int reset = calc->resetGroup().isEmpty() ? -1 : report.groupIndex(calc->resetGroup());
            m_index.insert(calc, int(m_states.size()));
            m_states.push_back({calc, column, reset, 0.0});
        }
    }
}

void CalcSet::accumulate(const DataPipeline* data, int row)
{
    for (State& s : m_states) {
        if (s.calc->calcKind() == CalcKind::Count) {
            s.value += 1;
        } else if (data && s.column >= 0) {
            const QVariant v = data->value(row, s.column);
            if (!v.isNull())
                s.value += v.toDouble();
        }
    }
}

void CalcSet::resetGroupLevel(int level)
{
    for (State& s : m_states) {
        if (s.resetLevel == level)
            s.value = 0;
    }
}

QVariant CalcSet::value(const DbCalc* calc) const
{
    const auto it = m_index.constFind(calc);
    if (it == m_index.constEnd())
        return {};
    const State& s = m_states[size_t(*it)];
    if (s.calc->calcKind() == CalcKind::Count)
        return QVariant(qlonglong(s.value));
    return QVariant(s.value);
}

} // namespace r14::report
