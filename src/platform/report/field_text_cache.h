#pragma once
// The texts a field's display format made of its values, kept by the values' cell keys
// (DataPipeline::cellKey): a report repeats its names, codes, dates and weights row after row,
// and building each value and formatting it again was much of laying a page out. Each key
// falls on one of 512 slots, which keeps the text made last for a key there. The slots are
// taken only once a field has made a few dozen texts: a sub-report of a few rows, laid out
// again for every record of its master, keeps nothing.

#include "platform/report/data_pipeline.h"

#include <QString>
#include <vector>

namespace r14::report {

class FieldTextCache
{
public:
    struct Text
    {
        QString text;
        bool number = false; // the value was a number (numbers shrink to fit, texts elide)
    };

    // The text kept for the value under this format, or nullptr.
    const Text* find(const CellKey& key, const QString& format, bool blankWhenZero) const;
    void keep(const CellKey& key, const QString& format, bool blankWhenZero, const Text& text);

private:
    struct Slot
    {
        bool used = false;
        bool blankWhenZero = false;
        CellKey key;
        QString format;
        Text text;
    };
    static constexpr std::size_t kSlotBits = 9;
    static constexpr int kTextsBeforeKeeping = 32;
    static std::size_t slotOf(const CellKey& key);
    std::vector<Slot> m_slots;
    int m_made = 0;
};

} // namespace r14::report
