#pragma once
// Elements of a report band. Every element has a name unique in its report (sub-reports
// included), so code finds it with Report::element<T>(name) and changes it before or while the
// report prints. Geometry is relative to the band's top-left corner, stored in thousandths of
// a millimetre and read or written in inches or millimetres; a negative value is stored as 0.
//
// Supported kinds: Label, DbText, DbMemo, DbCalc, Shape, Line, Image, Region, SubReport,
// SystemVariable. Text elements print one line in their box: a text too long for it ends with
// an ellipsis, a number keeps its size over the free room beside its box (up to the nearest
// text or rule), shrinks (down to 5 pt) only where that room is too small, and then runs
// leftwards out of the box rather than lose a digit, and a box of no width prints nothing. An auto-sizing DB text grows
// over the empty room beside it (a right-aligned one leftwards); a DB memo wraps at any
// character and may stretch its band; a word-wrapping DB text wraps between words and moves
// what is below it down.

#include "platform/report/units.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

namespace r14::report {

class Band;
class Region;
class Report;

enum class ElementKind { Label, DbText, DbMemo, DbCalc, Shape, Line, Image, Region, SubReport, SystemVariable };
enum class TextAlign { Left, Center, Right };

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double size = 8; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

class Element
{
public:
    Element(ElementKind kind, const QString& name);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ElementKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }

    Micro left() const { return m_left; }
    Micro top() const { return m_top; }
    Micro width() const { return m_width; }
    Micro height() const { return m_height; }
    void setLeft(Micro v) { m_left = qMax(0, v); }
    void setTop(Micro v) { m_top = qMax(0, v); }
    void setWidth(Micro v) { m_width = qMax(0, v); }
    void setHeight(Micro v) { m_height = qMax(0, v); }
    void setGeometryMm(double left, double top, double width, double height);

    double leftInches() const { return inchesFromMicro(m_left); }
    double topInches() const { return inchesFromMicro(m_top); }
    double widthInches() const { return inchesFromMicro(m_width); }
    double heightInches() const { return inchesFromMicro(m_height); }
    void setLeftInches(double v) { setLeft(microFromInches(v)); }
    void setTopInches(double v) { setTop(microFromInches(v)); }
    void setWidthInches(double v) { setWidth(microFromInches(v)); }
    void setHeightInches(double v) { setHeight(microFromInches(v)); }
    double leftMm() const { return mmFromMicro(m_left); }
    double widthMm() const { return mmFromMicro(m_width); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    // Own visibility and that of every enclosing region.
    bool isShown() const;

    // A free integer for code (e.g. a one-shot mark).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    Region* region() const { return m_region; }
    Band* band() const { return m_band; }

private:
    friend class Band;
    friend class Region;
    ElementKind m_kind;
    QString m_name;
    Micro m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    int m_tag = 0;
    Region* m_region = nullptr;
    Band* m_band = nullptr;
};

class TextElement : public Element
{
public:
    using Element::Element;
    const FontSpec& font() const { return m_font; }
    void setFont(const FontSpec& font) { m_font = font; }
    TextAlign alignment() const { return m_align; }
    void setAlignment(TextAlign a) { m_align = a; }
    QColor color() const { return m_color; }
    void setColor(const QColor& c)
    {
        m_color = c;
        m_colorRgba = c.rgba();
    }
    // An opaque text element paints its box in backgroundColor() first.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool t) { m_transparent = t; }
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& c)
    {
        m_background = c;
        m_backgroundRgba = c.rgba();
    }
    // color().rgba() and backgroundColor().rgba(), kept: the layout asks for them on every text.
    QRgb colorRgba() const { return m_colorRgba; }
    QRgb backgroundRgba() const { return m_backgroundRgba; }
    // Grows to fit the text instead of clipping it; right-aligned text grows leftwards.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool a) { m_autoSize = a; }
    const QString& displayFormat() const { return m_format; }
    void setDisplayFormat(const QString& f) { m_format = f; }
    bool blankWhenZero() const { return m_blankWhenZero; }
    void setBlankWhenZero(bool b) { m_blankWhenZero = b; }

private:
    FontSpec m_font;
    TextAlign m_align = TextAlign::Left;
    QColor m_color = Qt::black;
    QColor m_background = Qt::white;
    QRgb m_colorRgba = qRgb(0, 0, 0);
    QRgb m_backgroundRgba = qRgb(255, 255, 255);
    bool m_transparent = true;
    bool m_autoSize = false;
    bool m_blankWhenZero = false;
    QString m_format;
};

class Label : public TextElement
{
public:
    explicit Label(const QString& name) : TextElement(ElementKind::Label, name) {}
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& c) { m_caption = c; }

private:
    QString m_caption;
};

class DbText : public TextElement
{
public:
    explicit DbText(const QString& name) : TextElement(ElementKind::DbText, name) {}
    const QString& field() const { return m_field; }
    void setField(const QString& f) { m_field = f; }
    // A text the reader needs whole (a name, a list of numbers): when it does not fit its
    // width it goes on over further lines, broken between words where it can be, instead of
    // ending with an ellipsis. Each further line moves the elements below it down and grows
    // the band; elements that stretch with the band grow with it.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool w) { m_wordWrap = w; }

protected:
    DbText(ElementKind kind, const QString& name) : TextElement(kind, name) {}

private:
    QString m_field;
    bool m_wordWrap = false;
};

// Multi-line field text wrapped at any character (explicit line breaks are kept).
class DbMemo : public DbText
{
public:
    explicit DbMemo(const QString& name) : DbText(ElementKind::DbMemo, name) {}
    // Grows its own height, and its band's, to hold every line.
    bool stretch() const { return m_stretch; }
    void setStretch(bool s) { m_stretch = s; }

private:
    bool m_stretch = true;
};

enum class CalcKind { Sum, Count };

// Sum or count of a field over the detail records traversed since its reset group last broke
// (or since the start, without a reset group). A count counts records whatever their value; a
// missing value adds zero to a sum.
class DbCalc : public TextElement
{
public:
    explicit DbCalc(const QString& name) : TextElement(ElementKind::DbCalc, name) {}
    const QString& field() const { return m_field; }
    void setField(const QString& f) { m_field = f; }
    CalcKind calcKind() const { return m_calc; }
    void setCalcKind(CalcKind k) { m_calc = k; }
    // Name of the group whose break resets the total; empty for none.
    const QString& resetGroup() const { return m_resetGroup; }
    void setResetGroup(const QString& g) { m_resetGroup = g; }

private:
    QString m_field;
    QString m_resetGroup;
    CalcKind m_calc = CalcKind::Sum;
};

enum class SystemVariableKind { PrintDateTime, PageNumber, PageCount, PageNofM };

// Date-time of printing (with a date format), the page number, the page count, or both in the
// engine's wording "Página N de M".
class SystemVariable : public TextElement
{
public:
    explicit SystemVariable(const QString& name) : TextElement(ElementKind::SystemVariable, name) {}
    SystemVariableKind variable() const { return m_var; }
    void setVariable(SystemVariableKind v) { m_var = v; }
    bool needsPageCount() const
    {
        return m_var == SystemVariableKind::PageCount || m_var == SystemVariableKind::PageNofM;
    }

private:
    SystemVariableKind m_var = SystemVariableKind::PrintDateTime;
};

// An element drawn with a pen: a shape or a line. It may span its band's full width and/or
// height, and stretch with the band (its bottom keeps its distance from the band's bottom).
class PenElement : public Element
{
public:
    using Element::Element;
    double penWidth() const { return m_penWidth; } // points; 0: no pen
    void setPenWidth(double w) { m_penWidth = qMax(0.0, w); }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor& c) { m_penColor = c; }
    bool fullWidth() const { return m_fullWidth; }
    void setFullWidth(bool b) { m_fullWidth = b; }
    bool fullHeight() const { return m_fullHeight; }
    void setFullHeight(bool b) { m_fullHeight = b; }
    bool stretchWithBand() const { return m_stretch; }
    void setStretchWithBand(bool b) { m_stretch = b; }

protected:
    PenElement(ElementKind kind, const QString& name, double penWidth) : Element(kind, name), m_penWidth(penWidth) {}

private:
    QColor m_penColor = Qt::black;
    double m_penWidth;
    bool m_fullWidth = false;
    bool m_fullHeight = false;
    bool m_stretch = false;
};

// A rectangle: a cell frame (pen, white fill), a filled box (no pen) or an outline (no fill).
class Shape : public PenElement
{
public:
    explicit Shape(const QString& name) : PenElement(ElementKind::Shape, name, 0.5) {}
    QColor fillColor() const { return m_fill; } // invalid: no fill
    void setFillColor(const QColor& c) { m_fill = c; }

private:
    QColor m_fill = Qt::white;
};

enum class LinePosition { Top, Bottom, Left, Right };

// A line along one edge of its box; its pen width is its weight.
class Line : public PenElement
{
public:
    explicit Line(const QString& name) : PenElement(ElementKind::Line, name, 0.75) {}
    LinePosition position() const { return m_pos; }
    void setPosition(LinePosition p) { m_pos = p; }

private:
    LinePosition m_pos = LinePosition::Top;
};

// A picture scaled into its box with its aspect ratio kept, centred.
class Image : public Element
{
public:
    explicit Image(const QString& name) : Element(ElementKind::Image, name) {}
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& p) { m_picture = p; }

private:
    QImage m_picture;
};

// An invisible container: hiding it hides every child.
class Region : public Element
{
public:
    explicit Region(const QString& name) : Element(ElementKind::Region, name) {}
    const std::vector<Element*>& children() const { return m_children; }
    void addChild(Element* e);

private:
    std::vector<Element*> m_children;
};

// A child report with its own pipeline and its title, detail and summary bands, printed
// inside the band that holds it and in the same print job. When keepTogether is set and it
// does not fit on the rest of the page, it starts a new page as a whole.
class SubReport : public Element
{
public:
    explicit SubReport(const QString& name);
    ~SubReport() override;
    Report& report() { return *m_report; }
    const Report& report() const { return *m_report; }
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool k) { m_keepTogether = k; }

private:
    std::unique_ptr<Report> m_report;
    bool m_keepTogether = true;
};

} // namespace r14::report
