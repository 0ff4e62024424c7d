#pragma once
// The fonts of one production and their metrics, measured at 72 dpi so that a text measures
// the same on the screen, the printer and in the PDF (every paint device we use reports 72 dpi
// and painters scale for real pixels). Kerning and hinting are off: a text is as wide as the
// sum of its characters' advances, which is how the layout positions it.

#include "platform/report/element.h"

#include <QFont>
#include <QHash>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

namespace r14::report {

class FontTable
{
public:
    FontTable();
    ~FontTable();

    int indexOf(const FontSpec& spec);
    int count() const { return int(m_fonts.size()); }
    const FontSpec& spec(int index) const;
    const QFont& font(int index) const;

    double ascent(int index) const;
    double descent(int index) const;
    double lineHeight(int index) const;
    double advance(int index, QChar c) const;
    double textWidth(int index, QStringView text) const;
    // How many leading characters of text fit in width.
    qsizetype fitCount(int index, QStringView text, double width) const;
    // How many leading characters a one-line text keeps when its box cuts it: a character
    // stays while at least half of it lies inside, so a caption a hair wider than its cell
    // reads whole instead of losing its last letter.
    // keptWidth, when given, receives the width of the characters kept (one pass for both).
    qsizetype clipCount(int index, QStringView text, double width, double* keptWidth = nullptr) const;
    // Splits text into lines no wider than width, breaking at any character (and at line
    // breaks); every line keeps at least one character. With `words`, a line breaks after the
    // last blank that fits (the blanks at a break are dropped), and only a word longer than a
    // line breaks inside it.
    QStringList wrap(int index, const QString& text, double width, bool words = false) const;
    // The same lines as views into text, appended to lines (no copies).
    void wrapInto(int index, QStringView text, double width, std::vector<QStringView>& lines,
                  bool words = false) const;
    int wrappedLineCount(int index, QStringView text, double width, bool words = false) const;

    // A QFont with kerning and hinting off, sized for a 72 dpi device.
    static QFont makeFont(const FontSpec& spec);

private:
    struct Entry;
    template <class OnLine>
    void forEachWrappedLine(int index, QStringView text, double width, bool words, OnLine onLine) const;
    std::vector<std::unique_ptr<Entry>> m_fonts;
};

} // namespace r14::report
