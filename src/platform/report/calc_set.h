#pragma once
// Running totals of one report's DB calcs during a production.

#include "platform/report/decimal_sum.h"
#include "platform/report/report.h"

#include <QHash>
#include <optional>
#include <vector>

namespace r14::report {

class CalcSet
{
public:
    // Collects every DB calc of the report (not of its sub-reports) and resolves its field
    // and reset group.
    void collect(const Report& report);
    // Adds one detail record to every total.
    void accumulate(const DataPipeline* data, int row);
    // Starts again every total reset by the group at this nesting level.
    void resetGroupLevel(int level);
    // The current value: a count as a whole number, a sum as the double nearest its exact
    // decimal total.
    QVariant value(const DbCalc* calc) const;

private:
    struct State
    {
        const DbCalc* calc;
        int slot; // in m_columns; -1: a count, or no such column
        int resetLevel; // -1: never reset
        qint64 count;
        DecimalSum sum;
    };
    std::vector<State> m_states;
    std::vector<int> m_columns;                     // the columns summed, each once
    std::vector<std::optional<double>> m_rowValues; // their values in the row being added
    QHash<const DbCalc*, int> m_index;
};

} // namespace r14::report
