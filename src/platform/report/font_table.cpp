/*
 * Measures text and breaks it into lines for page layout. indexOf() gives each distinct FontSpec
 * one Entry, and the index it returns selects the font in the other calls. Widths are sums of what
 * advance() reports, which measures a character once per font and remembers it. The wrapping
 * methods share one line breaker, so a line count agrees with the lines produced. Those caches are
 * filled from const methods without a lock, so measuring belongs to one thread at a time. The end
 * of the file sizes a page's display list and words its page numbers.
 */
#include "platform/report/font_table.h"

#include "platform/report/display_list.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace r14::report {

namespace {

constexpr int kTableSize = 0x250; // Latin-1 and Latin Extended-A/B cover the report's texts

const QPaintDevice* device72()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 dots per inch / 0.0254 m = 2834.6, rounded to a whole number; at this density one
        // pixel is one point.
        img.setDotsPerMeterX(2835); // 72 dpi
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return &image;
}

} // namespace

struct FontTable::Entry
{
    explicit Entry(const FontSpec& s)
        : spec(s)
        , font(FontTable::makeFont(s))
        , metrics(font, device72())
    {
        ascent = metrics.ascent();
        descent = metrics.descent();
        lineHeight = metrics.height();
        // NaN marks a character not yet measured; 0 could not, as it is a possible advance.
        advances.fill(NAN);
    }
    // metrics is built from font, and members initialise in declaration order, so font must stay
    // above it.
    FontSpec spec;
    QFont font;
    QFontMetricsF metrics;
    double ascent = 0, descent = 0, lineHeight = 0;
    mutable std::array<float, kTableSize> advances;
    mutable QHash<char16_t, float> others;
};

FontTable::FontTable() = default;
const FontSpec& FontTable::spec(int index) const { return m_fonts[size_t(index)]->spec; }
const QFont& FontTable::font(int index) const { return m_fonts[size_t(index)]->font; }
double FontTable::ascent(int index) const { return m_fonts[size_t(index)]->ascent; }
double FontTable::descent(int index) const { return m_fonts[size_t(index)]->descent; }
double FontTable::lineHeight(int index) const { return m_fonts[size_t(index)]->lineHeight; }
FontTable::~FontTable() = default;

QFont FontTable::makeFont(const FontSpec& spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.size > 0 ? spec.size : 8);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

int FontTable::indexOf(const FontSpec& spec)
{
    // Entries are only ever appended, so an index handed out stays valid for the table's life.
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i]->spec == spec)
            return int(i);
    }
    // Held by pointer, so references from spec() and font() survive the vector's growth.
    m_fonts.push_back(std::make_unique<Entry>(spec));
    return int(m_fonts.size() - 1);
}

double FontTable::advance(int index, QChar c) const
{
    const Entry& e = *m_fonts[size_t(index)];
    const char16_t u = c.unicode();
    if (u < kTableSize) {
        float& a = e.advances[u];
        if (std::isnan(a))
            a = float(e.metrics.horizontalAdvance(c));
        return a;
    }
    auto it = e.others.constFind(u);
    if (it != e.others.constEnd())
        return *it;
    const float a = float(e.metrics.horizontalAdvance(c));
    e.others.insert(u, a);
    return a;
}

double FontTable::textWidth(int index, QStringView text) const
{
    double w = 0;
    for (QChar c : text)
        w += advance(index, c);
    return w;
}

qsizetype FontTable::fitCount(int index, QStringView text, double width) const
{
    double w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        w += advance(index, text[i]);
        // The small allowance absorbs rounding in the sum, so a text exactly as wide as its box
        // still fits.
        if (w > width + 1e-6)
            return i;
    }
    return text.size();
}

qsizetype FontTable::clipCount(int index, QStringView text, double width, double* keptWidth) const
{
    double w = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const double a = advance(index, text[i]);
        // With advances of 4 and a width of 10, the third character's middle lies at 8 + 2 = 10,
        // so it stays and keptWidth becomes 12, more than the box; fitCount() would stop at 2.
        if (w + a / 2 > width + 1e-6)
            break;
        w += a;
    }
    if (keptWidth)
        *keptWidth = w;
    return i;
}

QStringList FontTable::wrap(int index, const QString& text, double width, bool words) const
{
    std::vector<QStringView> views;
    wrapInto(index, text, width, views, words);
    QStringList lines;
    lines.reserve(qsizetype(views.size()));
    for (QStringView v : views)
        lines << v.toString();
    return lines;
}

template <class OnLine>
void FontTable::forEachWrappedLine(int index, QStringView text, double width, bool words, OnLine onLine) const
{
    qsizetype start = 0;
    // Runs once more when start equals the size: an empty text gives one empty line, and "a\n"
    // gives "a" and an empty line.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView para = text.mid(start, end - start);
        if (para.endsWith(u'\r'))
            para.chop(1);
        if (para.isEmpty())
            onLine(QStringView());
        while (!para.isEmpty()) {
            // At least one character is taken even when none fits, or the loop would never end.
            qsizetype n = qMax<qsizetype>(1, fitCount(index, para, width));
            qsizetype next = n;
            // n < para.size() also keeps para.at(n) in range below. Example: "ab cd" with room for
            // 4 characters steps back from 4 to the blank at 2, gives "ab" and goes on at "cd".
            if (words && n < para.size()) {
                // Back to the last blank that fits (a blank just past the width counts): the
                // line ends before it and the next one starts after the blanks.
                qsizetype blank = n;
                while (blank > 0 && !para.at(blank).isSpace())
                    --blank;
                qsizetype lineEnd = blank;
                while (lineEnd > 0 && para.at(lineEnd - 1).isSpace())
                    --lineEnd;
                // Zero means no word ends before the break, so the line is cut at n, inside the
                // word.
                if (lineEnd > 0) {
                    n = lineEnd;
                    next = blank;
                    // Blanks ending a paragraph are swallowed here too, so they leave no extra
                    // empty line.
                    while (next < para.size() && para.at(next).isSpace())
                        ++next;
                }
            }
            onLine(para.left(n));
            para = para.mid(next);
        }
        start = end + 1;
    }
}

void FontTable::wrapInto(int index, QStringView text, double width, std::vector<QStringView>& lines,
                         bool words) const
{
    forEachWrappedLine(index, text, width, words, [&](QStringView line) { lines.push_back(line); });
}

int FontTable::wrappedLineCount(int index, QStringView text, double width, bool words) const
{
    int lines = 0;
    forEachWrappedLine(index, text, width, words, [&](QStringView) { ++lines; });
    return lines;
}

size_t PageDisplayList::approximateBytes() const
{
    // Counts capacity, not size, because reserved room takes memory even while unused.
    size_t bytes = sizeof(*this) + boxes.capacity() * sizeof(BoxItem)
        + lines.capacity() * sizeof(LineItem) + images.capacity() * sizeof(ImageItem)
        + texts.capacity() * sizeof(TextRun) + pageVariables.capacity() * sizeof(PageVariableItem)
        + textPool.capacity() * sizeof(char16_t);
    return bytes;
}

QString pageVariableText(PageVariableItem::Kind kind, int page, int pageCount)
{
    switch (kind) {
    case PageVariableItem::PageNumber:
        return QString::number(page);
    case PageVariableItem::PageCount:
        return QString::number(pageCount);
    case PageVariableItem::PageNofM:
        break;
    }
    return QStringLiteral("Página %1 de %2").arg(page).arg(pageCount);
}

} // namespace r14::report
