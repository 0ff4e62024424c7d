/*
 * Keeps formatted texts in a direct-mapped table: find() answers only when key, format and
 * blankWhenZero all match, so two keys that share a slot evict each other instead of mixing texts.
 */
#include "platform/report/field_text_cache.h"

namespace r14::report {

std::size_t FieldTextCache::slotOf(const CellKey& key)
{
    // Fibonacci hashing: places and numbers that differ in their low bits spread over all slots.
    const std::uint64_t mixed = (key.bits ^ (std::uint64_t(key.kind) << 56)) * 0x9E3779B97F4A7C15ULL;
    return std::size_t(mixed >> (64 - kSlotBits));
}

const FieldTextCache::Text* FieldTextCache::find(const CellKey& key, const QString& format,
                                                 bool blankWhenZero) const
{
    if (m_slots.empty())
        return nullptr;
    const Slot& slot = m_slots[slotOf(key)];
    if (!slot.used || !(slot.key == key) || slot.blankWhenZero != blankWhenZero || slot.format != format)
        return nullptr;
    // Points into the slot itself, so a later keep() on the same slot changes the text behind it.
    return &slot.text;
}

void FieldTextCache::keep(const CellKey& key, const QString& format, bool blankWhenZero, const Text& text)
{
    if (m_slots.empty()) {
        // Calls 1 to 31 only count; the 32nd allocates the slots and stores its own text.
        if (++m_made < kTextsBeforeKeeping)
            return;
        m_slots.resize(std::size_t(1) << kSlotBits);
    }
    Slot& slot = m_slots[slotOf(key)];
    slot.used = true;
    slot.blankWhenZero = blankWhenZero;
    slot.key = key;
    slot.format = format;
    slot.text = text;
}

} // namespace r14::report
