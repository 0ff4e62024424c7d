#pragma once
// Drop-down lists as wide as their longest entry in the font in use: a list laid out in
// pixels for one font clips its entries in another ("Contendo" shown as "Contendc").

class QComboBox;

namespace r14::widgets {

// Widens `combo` (never narrows it) so that every entry shows whole; a fixed width (equal
// minimum and maximum) stays fixed at the new width. Returns how many pixels it grew by, for a
// caller that places its widgets by hand.
int fitToLongestEntry(QComboBox* combo);

} // namespace r14::widgets
