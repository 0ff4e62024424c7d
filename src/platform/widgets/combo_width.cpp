/*
 * Measures the width a combo box needs for its entries and widens it to that.
 */
#include "platform/widgets/combo_width.h"

#include <QComboBox>

namespace r14::widgets {

int fitToLongestEntry(QComboBox* combo)
{
    const QComboBox::SizeAdjustPolicy policy = combo->sizeAdjustPolicy();
    // Other policies may give a size hint that ignores the entries.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int needed = combo->sizeHint().width();
    combo->setSizeAdjustPolicy(policy);
    const int grow = qMax(0, needed - qMax(combo->width(), combo->minimumWidth()));
    if (grow == 0)
        return 0;
    // Read before the minimum changes, which would hide that the width was fixed.
    const bool fixed = combo->minimumWidth() == combo->maximumWidth();
    combo->setMinimumWidth(needed);
    if (fixed || combo->maximumWidth() < needed)
        combo->setMaximumWidth(needed);
    combo->resize(needed, combo->height());
    return grow;
}

} // namespace r14::widgets
