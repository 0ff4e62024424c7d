/*
 * Builds a report from a JSON template: page setup, bands, groups, elements and nested
 * sub-reports. Data flows one way, from file to bytes to JSON object, then into a Reader that
 * walks the object and calls setters on the report's parts. The Reader carries what the levels
 * below it share: the unit scale, the default font and the page's longest side. That side and the
 * font have to be settled before a band is read, because lengths are checked against the one and
 * texts start from the other. A rejected value ends the load with an exception whose message holds
 * the path to the place in the template.
 */
#include "platform/report/template_loader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <stdexcept>

namespace r14::report {

namespace {

// Does not return, which lets choice() end on a call to it without a return value and lets
// readElement() rely on its element pointer after the type chain. `where` is a path that grows on
// the way down, such as a report name followed by /detail/total.
[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw std::runtime_error(QStringLiteral("report template, %1: %2").arg(where, what).toStdString());
}

// Serves one report. A sub-report is read by a Reader of its own, so its font and page size leave
// the outer report's state untouched.
class Reader
{
public:
    explicit Reader(double microPerUnit, FontSpec font)
        : m_scale(microPerUnit)
        , m_font(std::move(font))
    {
    }

    // A missing key, or a value that is not a JSON number (the string "10" too), gives `fallback`,
    // which is already in thousandths of a millimetre and is not scaled. With millimetre units,
    // 12.5 becomes 12500.
    Micro length(const QJsonObject& o, const char* key, const QString& where,
                 Micro fallback = 0) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isDouble() ? Micro(qRound64(micro(v.toDouble(), key, where))) : fallback;
    }

    // A length in thousandths of a millimetre. Nothing is longer than the page it lies on; a
    // number far beyond it (1e300) would not even convert to an integer.
    double micro(double value, const char* key, const QString& where) const
    {
        const double m = value * m_scale;
        // Negating the <= refuses a NaN as well, which a plain > would let through. The bound is
        // on the magnitude, so a negative position can pass; readReport() checks the sign of
        // margins itself. On A4 the limit is 297 mm across as well as down, so a width of 300
        // fails. Until m_pageExtent is set, only 0 passes.
        if (!(std::abs(m) <= m_pageExtent))
            fail(where,
                 QStringLiteral("\"%1\" is %2, beyond the size of the page")
                     .arg(QLatin1String(key), QString::number(value)));
        // Left unrounded: length() rounds to whole units, while margins are divided back to
        // millimetres and keep their fraction.
        return m;
    }

    void readReport(Report& report, const QJsonObject& o, const QString& where);

private:
    void readBand(Band& band, const QJsonValue& value, const QString& where);
    void readElements(Band& band, const QJsonArray& list, Region* region, const QString& where);
    Element* readElement(Band& band, const QJsonObject& o, const QString& where);
    void readText(TextElement& t, const QJsonObject& o, const QString& where);

    // Thousandths of a millimetre per template unit; 1 when the template is written in "micro".
    double m_scale;
    // The font that text elements start from; their own "font" keys are laid over a copy of it.
    FontSpec m_font;
    double m_pageExtent = 0; // the page's longest side, in thousandths of a millimetre
};

// A missing key and a null differ here: the first gives the fallback, the second an invalid
// QColor. Anything else must be a string that Qt can parse as a colour, so a number such as 255 is
// refused.
QColor colorOf(const QJsonObject& o, const char* key, const QColor& fallback, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (v.isNull())
        return QColor();
    const QColor c = QColor::fromString(v.toString());
    if (!c.isValid())
        fail(where, QStringLiteral("invalid colour for \"%1\"").arg(QLatin1String(key)));
    return c;
}

// A shape's and a line's pen and band span; the two kinds name their pen keys differently.
void readPen(PenElement& e, const QJsonObject& o, const char* widthKey, const char* colorKey, const QString& where)
{
    // The pen width is passed on as written, not through length(), so "units" does not scale it.
    // Without the key the element keeps the width it was created with.
    e.setPenWidth(o.value(QLatin1String(widthKey)).toDouble(e.penWidth()));
    e.setPenColor(colorOf(o, colorKey, Qt::black, where));
    e.setFullWidth(o.value(QLatin1String("fullWidth")).toBool(false));
    e.setFullHeight(o.value(QLatin1String("fullHeight")).toBool(false));
    e.setStretchWithBand(o.value(QLatin1String("stretchWithBand")).toBool(false));
}

// Lays the given keys over `base` one at a time: {"bold": true} over a font of size 10 gives the
// same family and size in bold. `base` is a copy, so the caller's font stays as it was, and a
// value that is not an object changes nothing.
FontSpec fontOf(const QJsonValue& v, FontSpec base)
{
    const QJsonObject f = v.toObject();
    base.family = f.value(QLatin1String("family")).toString(base.family);
    base.size = f.value(QLatin1String("size")).toDouble(base.size);
    base.bold = f.value(QLatin1String("bold")).toBool(base.bold);
    base.italic = f.value(QLatin1String("italic")).toBool(base.italic);
    return base;
}

// Names match in any letter case. Only a missing key gives the fallback; a null or a number reads
// as an empty string, matches no name and fails.
template <class Enum>
Enum choice(const QJsonObject& o, const char* key, std::initializer_list<std::pair<const char*, Enum>> options,
            Enum fallback, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    const QString s = v.toString();
    for (const auto& [name, value] : options) {
        if (s.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    }
    fail(where, QStringLiteral("unknown value \"%1\" for \"%2\"").arg(s, QLatin1String(key)));
}

// The order of steps matters: paper first, since it gives the extent that margins and band lengths
// are checked against, then the font, then the bands whose texts use it.
void Reader::readReport(Report& report, const QJsonObject& o, const QString& where)
{
    report.setName(o.value(QLatin1String("name")).toString(report.name()));
    report.setDocumentName(o.value(QLatin1String("documentName")).toString(report.documentName()));
    const QString paper = o.value(QLatin1String("paper")).toString(QStringLiteral("A4"));
    static const std::pair<const char*, QPageSize::PageSizeId> papers[] = {
        {"A4", QPageSize::A4}, {"A3", QPageSize::A3}, {"A5", QPageSize::A5},
        {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
    bool found = false;
    for (const auto& [name, id] : papers) {
        if (paper.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            report.setPageSize(QPageSize(id));
            found = true;
        }
    }
    if (!found)
        fail(where, QStringLiteral("unknown paper \"%1\"").arg(paper));
    const QSizeF pageMm = report.pageSize().size(QPageSize::Millimeter);
    // The longer side is the same in portrait and landscape, so this can be worked out before the
    // orientation is read.
    m_pageExtent = qMax(pageMm.width(), pageMm.height()) * kMicroPerMm;
    report.setOrientation(choice(o, "orientation",
                                 {{"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}},
                                 QPageLayout::Portrait, where));
    if (o.contains(QLatin1String("margins"))) {
        const QJsonObject m = o.value(QLatin1String("margins")).toObject();
        // Gives one margin in millimetres whatever the template's units: 0.5 inch becomes 12700
        // thousandths, then 12.7. A side that is missing or not a number keeps its current margin.
        auto mm = [&](const char* k, double d) {
            const QJsonValue v = m.value(QLatin1String(k));
            if (!v.isDouble())
                return d;
            // A band is the page's width less the margins: a negative one would make it wider.
            const QString mwhere = where + QStringLiteral("/margins");
            const double margin = micro(v.toDouble(), k, mwhere);
            if (margin < 0)
                fail(mwhere,
                     QStringLiteral("\"%1\" is %2; a margin cannot be negative")
                         .arg(QLatin1String(k), QString::number(v.toDouble())));
            return margin / kMicroPerMm;
        };
        const QMarginsF cur = report.marginsMm();
        report.setMarginsMm(QMarginsF(mm("left", cur.left()), mm("top", cur.top()), mm("right", cur.right()),
                                      mm("bottom", cur.bottom())));
    }
    // Has to come before the bands. For a sub-report this lays its own keys over the font handed
    // down by the parent; for the top report it repeats what load() already applied, with the same
    // result.
    if (o.contains(QLatin1String("font")))
        m_font = fontOf(o.value(QLatin1String("font")), m_font);

    readBand(report.pageHeader(), o.value(QLatin1String("pageHeader")), where + QStringLiteral("/pageHeader"));
    readBand(report.title(), o.value(QLatin1String("title")), where + QStringLiteral("/title"));
    const QJsonArray groups = o.value(QLatin1String("groups")).toArray();
    for (const QJsonValue& gv : groups) {
        const QJsonObject g = gv.toObject();
        const QString name = g.value(QLatin1String("name")).toString();
        const QString gwhere = where + QStringLiteral("/group ") + name;
        if (name.isEmpty())
            fail(gwhere, QStringLiteral("a group needs a name"));
        // Checked before addGroup(), and against the report itself, so a group that the report
        // held before loading counts as a duplicate too.
        if (report.findGroup(name))
            fail(gwhere, QStringLiteral("duplicate group name"));
        Group& group = report.addGroup(name, g.value(QLatin1String("field")).toString());
        group.setKeepTogether(g.value(QLatin1String("keepTogether")).toBool(false));
        group.setNewPage(g.value(QLatin1String("newPage")).toBool(false));
        group.setReprintHeader(g.value(QLatin1String("reprintHeader")).toBool(true));
        readBand(group.header(), g.value(QLatin1String("header")), gwhere + QStringLiteral("/header"));
        readBand(group.footer(), g.value(QLatin1String("footer")), gwhere + QStringLiteral("/footer"));
    }
    readBand(report.detail(), o.value(QLatin1String("detail")), where + QStringLiteral("/detail"));
    readBand(report.summary(), o.value(QLatin1String("summary")), where + QStringLiteral("/summary"));
    readBand(report.pageFooter(), o.value(QLatin1String("pageFooter")), where + QStringLiteral("/pageFooter"));
}

// A missing or null band is left as the report made it; any other value that is not an object is
// an error. In a band that is given, a missing "height" keeps the present height, but missing
// "stretch" and "visible" are set to false and true.
void Reader::readBand(Band& band, const QJsonValue& value, const QString& where)
{
    if (value.isUndefined() || value.isNull())
        return;
    if (!value.isObject())
        fail(where, QStringLiteral("a band must be an object"));
    const QJsonObject o = value.toObject();
    if (o.contains(QLatin1String("name")))
        band.setName(o.value(QLatin1String("name")).toString());
    band.setHeight(length(o, "height", where, band.height()));
    band.setStretch(o.value(QLatin1String("stretch")).toBool(false));
    band.setVisible(o.value(QLatin1String("visible")).toBool(true));
    readElements(band, o.value(QLatin1String("elements")).toArray(), nullptr, where);
}

// `region` is null for a band's own list. For a region's list, each element is first created in
// the band and then linked to the region, so a label inside a region belongs to the same band as
// the region.
void Reader::readElements(Band& band, const QJsonArray& list, Region* region, const QString& where)
{
    for (const QJsonValue& v : list) {
        // An entry that is not an object reads as an empty one and fails for want of a name.
        Element* e = readElement(band, v.toObject(), where);
        if (region)
            region->addChild(e);
    }
}

// Shared by the label, field, memo, calculation and system variable elements. Each starts afresh
// from m_font, so bold set on one does not carry over to the next.
void Reader::readText(TextElement& t, const QJsonObject& o, const QString& where)
{
    t.setFont(fontOf(o.value(QLatin1String("font")), m_font));
    t.setAlignment(choice(o, "align",
                          {{"left", TextAlign::Left}, {"center", TextAlign::Center},
                           {"centre", TextAlign::Center}, {"right", TextAlign::Right}},
                          TextAlign::Left, where));
    t.setColor(colorOf(o, "color", Qt::black, where));
    t.setTransparent(o.value(QLatin1String("transparent")).toBool(true));
    t.setBackgroundColor(colorOf(o, "background", Qt::white, where));
    t.setAutoSize(o.value(QLatin1String("autoSize")).toBool(false));
    t.setDisplayFormat(o.value(QLatin1String("format")).toString());
    t.setBlankWhenZero(o.value(QLatin1String("blankWhenZero")).toBool(false));
}

// Creates the element in the band by its type, reads the keys of that type, then the position and
// size common to them all. Type names must match exactly, unlike the values read by choice():
// "Label" is an unknown type.
Element* Reader::readElement(Band& band, const QJsonObject& o, const QString& where)
{
    const QString type = o.value(QLatin1String("type")).toString();
    const QString name = o.value(QLatin1String("name")).toString();
    // An element without a name is shown by its type, so the error still points somewhere, as in
    // /detail/label.
    const QString ewhere = where + u'/' + (name.isEmpty() ? type : name);
    if (name.isEmpty())
        fail(ewhere, QStringLiteral("an element needs a name"));
    Element* e = nullptr;
    try {
        if (type == u"label") {
            auto* l = band.add<Label>(name);
            readText(*l, o, ewhere);
            l->setCaption(o.value(QLatin1String("caption")).toString());
            e = l;
        } else if (type == u"dbText") {
            auto* t = band.add<DbText>(name);
            readText(*t, o, ewhere);
            t->setField(o.value(QLatin1String("field")).toString());
            t->setWordWrap(o.value(QLatin1String("wordWrap")).toBool(false));
            e = t;
        } else if (type == u"dbMemo") {
            auto* m = band.add<DbMemo>(name);
            readText(*m, o, ewhere);
            m->setField(o.value(QLatin1String("field")).toString());
            // A memo stretches unless told otherwise, while a band does so only on request.
            m->setStretch(o.value(QLatin1String("stretch")).toBool(true));
            e = m;
        } else if (type == u"dbCalc") {
            auto* c = band.add<DbCalc>(name);
            readText(*c, o, ewhere);
            c->setField(o.value(QLatin1String("field")).toString());
            c->setCalcKind(choice(o, "calc", {{"sum", CalcKind::Sum}, {"count", CalcKind::Count}}, CalcKind::Sum, ewhere));
            c->setResetGroup(o.value(QLatin1String("resetGroup")).toString());
            e = c;
        } else if (type == u"systemVariable") {
            auto* v = band.add<SystemVariable>(name);
            readText(*v, o, ewhere);
            v->setVariable(choice(o, "variable",
                                  {{"printDateTime", SystemVariableKind::PrintDateTime},
                                   {"pageNumber", SystemVariableKind::PageNumber},
                                   {"pageCount", SystemVariableKind::PageCount},
                                   {"pageNofM", SystemVariableKind::PageNofM}},
                                  SystemVariableKind::PrintDateTime, ewhere));
            e = v;
        } else if (type == u"shape") {
            auto* s = band.add<Shape>(name);
            s->setFillColor(colorOf(o, "fill", Qt::white, ewhere));
            readPen(*s, o, "pen", "penColor", ewhere);
            e = s;
        } else if (type == u"line") {
            auto* l = band.add<Line>(name);
            l->setPosition(choice(o, "position",
                                  {{"top", LinePosition::Top}, {"bottom", LinePosition::Bottom},
                                   {"left", LinePosition::Left}, {"right", LinePosition::Right}},
                                  LinePosition::Top, ewhere));
            readPen(*l, o, "weight", "color", ewhere);
            e = l;
        } else if (type == u"image") {
            auto* i = band.add<Image>(name);
            const QString res = o.value(QLatin1String("resource")).toString();
            // No "resource" leaves the image without a picture; only a named one that cannot be
            // read is an error. The path goes to QImage as written, so a relative one is looked up
            // from the working directory, not from the template's folder.
            if (!res.isEmpty()) {
                QImage pic(res);
                if (pic.isNull())
                    fail(ewhere, QStringLiteral("cannot read the picture ") + res);
                i->setPicture(pic);
            }
            e = i;
        } else if (type == u"region") {
            auto* r = band.add<Region>(name);
            e = r;
        } else if (type == u"subReport") {
            auto* s = band.add<SubReport>(name);
            s->setKeepTogether(o.value(QLatin1String("keepTogether")).toBool(true));
            const QJsonObject child = o.value(QLatin1String("report")).toObject();
            s->report().setPageSize(band.report()->pageSize());
            s->report().setOrientation(band.report()->orientation());
            // Must precede readReport(), which changes only the sides named in the child's own
            // "margins".
            s->report().setMarginsMm(band.report()->marginsMm());
            // The child uses the parent's scale, because "units" is read only in load(). Passing
            // `ewhere` makes its error paths continue the parent's.
            Reader(m_scale, m_font).readReport(s->report(), child, ewhere);
            e = s;
        } else {
            fail(ewhere, QStringLiteral("unknown element type \"%1\"").arg(type));
        }
    } catch (const std::invalid_argument& ex) {
        // Adds the template path to an error raised while the element is created or set up. What
        // fail() throws is a runtime_error, which this handler does not catch, so a message from a
        // nested report is not wrapped a second time.
        fail(ewhere, QString::fromStdString(ex.what()));
    }
    // A missing position or size is set to 0, not left at the element's own default.
    e->setLeft(length(o, "left", ewhere));
    e->setTop(length(o, "top", ewhere));
    e->setWidth(length(o, "width", ewhere));
    e->setHeight(length(o, "height", ewhere));
    e->setVisible(o.value(QLatin1String("visible")).toBool(true));
    // Recurses with the same band, so regions can be nested; the inner region is linked to the
    // outer one once its own children are read.
    if (auto* region = dynamic_cast<Region*>(e))
        readElements(band, o.value(QLatin1String("elements")).toArray(), region, ewhere);
    return e;
}

} // namespace

// Only a failure to open names the file; later errors give a byte offset or a path inside the
// template.
std::unique_ptr<Report> TemplateLoader::loadFile(const QString& pathOrResource)
{
    QFile file(pathOrResource);
    if (!file.open(QIODevice::ReadOnly))
        fail(pathOrResource, file.errorString());
    return loadJson(file.readAll());
}

std::unique_ptr<Report> TemplateLoader::loadJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull())
        fail(QStringLiteral("offset %1").arg(error.offset), error.errorString());
    if (!doc.isObject())
        fail(QStringLiteral("top level"), QStringLiteral("the template must be a JSON object"));
    // Owned here until loading succeeds, so an exception frees the half-filled report. A caller of
    // load() passes its own report, which keeps whatever was set before the error.
    auto report = std::make_unique<Report>();
    load(*report, doc.object());
    return report;
}

// Unit names must match exactly; a missing or non-string value means millimetres. A length of 2
// becomes 2000 in "mm", 50800 in "in" and 2 in "micro".
void TemplateLoader::load(Report& report, const QJsonObject& root)
{
    const QString units = root.value(QLatin1String("units")).toString(QStringLiteral("mm"));
    double scale = kMicroPerMm;
    if (units == u"in")
        scale = kMicroPerInch;
    else if (units == u"micro")
        scale = 1;
    else if (units != u"mm")
        fail(QStringLiteral("units"), QStringLiteral("unknown units \"%1\"").arg(units));
    // "micro" has no report unit of its own and counts as millimetres.
    report.setUnits(units == u"in" ? ReportUnits::Inches : ReportUnits::Millimetres);
    Reader(scale, fontOf(root.value(QLatin1String("font")), FontSpec())).readReport(report, root, report.name());
}

} // namespace r14::report
