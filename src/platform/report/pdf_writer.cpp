/*
 * Turns laid-out pages into a PDF file, writing each object as soon as its bytes are ready. The
 * calls must run open, addPage for each page, then close: open writes the header and reserves the
 * ids that pages refer to, addPage turns a display list into content operators and queues them for
 * compression, and close adds what is known only at the end. Output goes through write, whose
 * running position gives beginObject the offsets that the closing cross-reference table lists.
 * Pages record the faces, glyphs and images they use, and close builds the fonts and the shared
 * resource dictionary from those records.
 */
#include "platform/report/pdf_writer.h"

#include "platform/report/font_subset.h"

#include <QColorSpace>
#include <QCryptographicHash>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace r14::report {

namespace {

// Page contents are compressed on the second thread. At libdeflate's default level it keeps up
// with pages already laid out (bench_r14_pdf: 0.49 s for 3,411 pages, against 0.63 s at zlib's
// fastest level before), and a 20,000-quarter report stays under 4,000 bytes a page.
constexpr int kContentLevel = 6;

// A coordinate with at most two decimals (a hundredth of a point is finer than any device),
// trailing zeros dropped, and a blank, written at `out` (room for kNumChars) for a value under
// 1e15. Written by hand: pages carry thousands of them, and the general conversion was a
// tenth of writing a report.
constexpr size_t kNumChars = 24;
// Times 100 this is 1e17, which still fits a long long, and at most 17 digits with sign, point and
// blank fit kNumChars.
constexpr double kPlainNumbers = 1e15;

// std::llround, inline: half-way cases away from zero. The truncation and the fraction left
// are exact below 2^63 (past 2^52 every double is whole); numbers written here stay under 1e17.
long long roundToWhole(double x)
{
    // The cast truncates towards zero, so the fraction keeps the sign of x: 12.5 gives 12 and 0.5
    // and becomes 13, while -12.5 gives -12 and -0.5 and becomes -13.
    long long whole = static_cast<long long>(x);
    const double fraction = x - static_cast<double>(whole);
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

// Builds the number from its last character backwards in a local buffer, then copies it to `out`
// and returns the place after the blank. With -12.5 the hundredths are -1250: the fraction 50
// loses its zero and leaves ".5", the whole part adds "12", then the sign, giving "-12.5 ". The
// value must be below kPlainNumbers in magnitude.
char* numInto(char* out, double v)
{
    const long long hundredths = roundToWhole(v * 100);
    unsigned long long rest = static_cast<unsigned long long>(hundredths < 0 ? -hundredths : hundredths);
    char buf[kNumChars];
    char* p = buf + sizeof buf;
    *--p = ' ';
    const unsigned fraction = unsigned(rest % 100);
    rest /= 100;
    if (fraction % 10)
        *--p = char('0' + fraction % 10);
    // The tenths digit is written even when it is 0, since a hundredths digit may follow it: 0.05
    // has fraction 5 and must read "0.05", not "0.5".
    if (fraction) {
        *--p = char('0' + fraction / 10);
        *--p = '.';
    }
    // A do loop, so a whole part of 0 still gives one digit.
    do {
        *--p = char('0' + rest % 10);
        rest /= 10;
    } while (rest);
    // The sign comes from the rounded value, so -0.001 is written as "0" and not as "-0".
    if (hundredths < 0)
        *--p = '-';
    const size_t n = size_t(buf + sizeof buf - p);
    std::memcpy(out, p, n);
    return out + n;
}

void num(QByteArray& out, double v)
{
    char buf[kNumChars];
    // The test is negated so that NaN takes this branch too; converting it, or a value too large,
    // to a long long would be undefined.
    if (!(std::fabs(v) < kPlainNumbers)) {
        // The largest double has 309 digits before the point, so 330 characters hold it with sign,
        // point and decimals; the last one is kept back from to_chars for the blank.
        std::string text(330, '\0');
        auto [end, ec] = std::to_chars(text.data(), text.data() + text.size() - 1, v, std::chars_format::fixed, 2);
        Q_UNUSED(ec);
        *end++ = ' ';
        out.append(text.data(), end - text.data());
        return;
    }
    out.append(buf, numInto(buf, v) - buf);
}

// A page's operators and numbers gathered on the stack and handed to its content a few
// kilobytes at a time: a page writes thousands of numbers, and appending each one to the
// content cost more than writing it. Flush before writing to the content by other means.
class OpWriter
{
public:
    explicit OpWriter(QByteArray& out) : m_out(out) {}
    ~OpWriter() { flush(); }
    OpWriter(const OpWriter&) = delete;
    OpWriter& operator=(const OpWriter&) = delete;

    OpWriter& num(double v)
    {
        // The general conversion appends to the content directly, so what is gathered here has to
        // go out first or the operands would change order. The qualified name is needed because
        // this method hides the free function.
        if (!(std::fabs(v) < kPlainNumbers)) {
            flush();
            r14::report::num(m_out, v);
            return *this;
        }
        if (room() < kNumChars)
            flush();
        m_at = numInto(m_at, v);
        return *this;
    }
    OpWriter& op(std::string_view text)
    {
        if (room() < text.size())
            flush();
        // A text larger than the whole buffer has already caused the flush above, so appending it
        // directly keeps the order.
        if (text.size() > sizeof m_buf) {
            m_out.append(text.data(), qsizetype(text.size()));
            return *this;
        }
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
        return *this;
    }
    OpWriter& bytes(const QByteArray& text) { return op(std::string_view(text.constData(), size_t(text.size()))); }
    // Writes the three components as fractions of 1, then the operator: "rg" sets the fill colour
    // and "RG" the stroke colour. Alpha is ignored. The parameter hides the method of the same
    // name, hence this->op.
    OpWriter& color(QRgb c, std::string_view op)
    {
        num(qRed(c) / 255.0).num(qGreen(c) / 255.0).num(qBlue(c) / 255.0);
        this->op(op);
        return this->op("\n");
    }
    void flush()
    {
        if (m_at != m_buf)
            m_out.append(m_buf, m_at - m_buf);
        m_at = m_buf;
    }

private:
    size_t room() const { return size_t(m_buf + sizeof m_buf - m_at); }

    QByteArray& m_out;
    char m_buf[4096];
    char* m_at = m_buf;
};

char* hex4(char* out, quint16 v)
{
    static const char digits[] = "0123456789ABCDEF";
    out[0] = digits[(v >> 12) & 15];
    out[1] = digits[(v >> 8) & 15];
    out[2] = digits[(v >> 4) & 15];
    out[3] = digits[v & 15];
    return out + 4;
}

void hex4(QByteArray& out, quint16 v)
{
    char digits[4];
    hex4(digits, v);
    out.append(digits, 4);
}

} // namespace

// One face (family, weight, slant) embedded once, whatever sizes the pages use it at.
struct PdfWriter::Face
{
    // Id of the composite font object, reserved when the face is first used so the number is
    // fixed, though writeFont writes the object only in close.
    int type0 = 0;
    FontSpec spec; // the face's family, bold and italic; its size is of no account
    QRawFont raw;
    std::array<quint16, 0x250> glyphs{};   // by character; valid where looked[]
    std::array<bool, 0x250> looked{};
    QHash<char16_t, quint16> otherGlyphs;
    std::map<quint16, char16_t> used;      // glyph -> the character it shows
};

PdfWriter::PdfWriter(const QString& path, const FontTable& fonts)
    : m_path(path)
    , m_fonts(fonts)
{
}

PdfWriter::~PdfWriter() = default;

// Hands out the next id with an offset of 0 as placeholder. beginObject fills in the offset, so
// each reserved id must be written before close builds the cross-reference table.
int PdfWriter::reserveObject()
{
    m_offsets.push_back(0);
    return int(m_offsets.size()); // ids start at 1
}

void PdfWriter::write(const QByteArray& bytes)
{
    // m_pos counts bytes accepted, not bytes already in the file, so offsets stay right while up
    // to about 1 MB waits in the buffer. Anything written to the output by another way would shift
    // every later offset.
    m_buffer.append(bytes);
    m_pos += bytes.size();
    if (m_buffer.size() > (1 << 20)) {
        m_output->writer().writeAll(m_buffer);
        m_buffer.clear();
    }
}

void PdfWriter::write(const char* text)
{
    write(QByteArray::fromRawData(text, qsizetype(strlen(text))));
}

void PdfWriter::beginObject(int id)
{
    // Ids start at 1 and the vector at 0. The offset must be taken before the object's first byte
    // is written, because the cross-reference table points at the id itself.
    m_offsets[size_t(id - 1)] = m_pos;
    write(QByteArray::number(id) + " 0 obj\n");
}

void PdfWriter::endObject()
{
    write("\nendobj\n");
}

// Compresses on the calling thread at the fastest level, unlike page contents, which arrive from
// the compressor ready made and go to writeStreamObject directly.
void PdfWriter::writeStream(int id, const QByteArray& dict, const QByteArray& data, bool compress)
{
    writeStreamObject(id, dict, compress ? flateCompress(data, 1) : data, compress);
}

// Writes the oldest queued page contents until no more than `waiting` are left. Taking them from
// the front keeps page order, and get() holds the caller until that body is compressed. addPage
// leaves a few in the queue so compression can overlap layout; close passes 0 to empty it.
void PdfWriter::writeCompressedContents(size_t waiting)
{
    while (m_pendingContents.size() > waiting) {
        PendingContent next = std::move(m_pendingContents.front());
        m_pendingContents.pop_front();
        writeStreamObject(next.id, QByteArray(), next.body.get(), true);
    }
}

// `body` must already be in its final form: `compressed` only adds the filter entry and compresses
// nothing. The length counts the body alone, without the line break before endstream.
void PdfWriter::writeStreamObject(int id, const QByteArray& dict, const QByteArray& body, bool compressed)
{
    beginObject(id);
    write("<< " + dict + (compressed ? " /Filter /FlateDecode" : "") + " /Length " + QByteArray::number(body.size())
          + " >>\nstream\n");
    write(body);
    write("\nendstream");
    endObject();
}

namespace {

// A text string of the file's dictionaries, in UTF-16 so any title reads back as written.
QByteArray textString(QStringView text)
{
    // FEFF is the byte order mark that tells readers the string is UTF-16BE; "Ab" becomes
    // <FEFF00410062>. Hex digits also spare any escaping of parentheses and backslashes.
    QByteArray hex = "<FEFF";
    for (QChar c : text)
        hex4(hex, c.unicode());
    return hex + '>';
}

QByteArray ref(int id)
{
    return QByteArray::number(id) + " 0 R";
}

// D:YYYYMMDDHHmmSS+HH'mm', the local time with its offset from UTC.
QByteArray pdfDate(const QDateTime& moment)
{
    // The sign is taken from the offset in seconds and the digits from its absolute value: -12600
    // seconds is 210 minutes and gives -03'30'.
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return "(D:" + moment.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + (offset < 0 ? '-' : '+')
        + QByteArray::number(minutes / 60).rightJustified(2, '0') + '\''
        + QByteArray::number(minutes % 60).rightJustified(2, '0') + "')";
}

} // namespace

void PdfWriter::writeOutline()
{
    // Each entry's parent is the last one before it of a lower level (the root for level 0).
    const size_t n = m_outline.size();
    // Links are kept as indexes into m_outline, with -1 for none, and become object ids only when
    // written. All ids are reserved in the first loop because an entry refers to siblings and
    // children that come after it.
    std::vector<int> ids(n), parent(n, -1), first(n, -1), last(n, -1), prev(n, -1), next(n, -1),
        children(n, 0);
    int rootFirst = -1, rootLast = -1, rootChildren = 0;
    std::vector<int> open; // the chain of entries the next one may hang under
    for (size_t i = 0; i < n; ++i) {
        ids[i] = reserveObject();
        // Entries at the same or a deeper level can't be the parent, so they leave the chain. With
        // levels 0, 1, 1, 0 the third entry drops the second and hangs under the first as its
        // sibling, and the fourth drops both the third and the first and goes under the root.
        while (!open.empty() && m_outline[size_t(open.back())].level >= m_outline[i].level)
            open.pop_back();
        const int up = open.empty() ? -1 : open.back();
        parent[i] = up;
        int& firstOf = up < 0 ? rootFirst : first[size_t(up)];
        int& lastOf = up < 0 ? rootLast : last[size_t(up)];
        if (lastOf >= 0) {
            next[size_t(lastOf)] = int(i);
            prev[i] = lastOf;
        } else {
            firstOf = int(i);
        }
        lastOf = int(i);
        ++(up < 0 ? rootChildren : children[size_t(up)]);
        open.push_back(int(i));
    }
    beginObject(m_outlinesId);
    // The root's count covers only top-level entries, because every entry below them starts folded
    // and is not visible.
    if (n == 0)
        write("<< /Type /Outlines /Count 0 >>");
    else
        write("<< /Type /Outlines /First " + ref(ids[size_t(rootFirst)]) + " /Last "
              + ref(ids[size_t(rootLast)]) + " /Count " + QByteArray::number(rootChildren) + " >>");
    endObject();
    for (size_t i = 0; i < n; ++i) {
        // A page number beyond the last page is clamped to it, so the destination names an
        // existing page. This needs the full page list, which is why close writes the outline
        // after the last addPage.
        const int page = qBound(0, m_outline[i].page, int(m_pages.size()) - 1);
        QByteArray item = "<< /Title " + textString(m_outline[i].title) + " /Parent "
            + ref(parent[i] < 0 ? m_outlinesId : ids[size_t(parent[i])]);
        if (prev[i] >= 0)
            item += " /Prev " + ref(ids[size_t(prev[i])]);
        if (next[i] >= 0)
            item += " /Next " + ref(ids[size_t(next[i])]);
        if (first[i] >= 0) // folded: a negative count of the entries under it
            item += " /First " + ref(ids[size_t(first[i])]) + " /Last " + ref(ids[size_t(last[i])])
                + " /Count " + QByteArray::number(-children[i]);
        item += " /Dest [" + ref(m_pages.empty() ? m_pagesId : m_pages[size_t(page)]) + " /Fit] >>";
        beginObject(ids[i]);
        write(item);
        endObject();
    }
}

namespace {

// The XMP packet of PDF/A-2b: the same title, subject, author, creator, producer and date as
// the document information dictionary, which validators compare.
QByteArray xmpPacket(const DocumentInfo& info, const QDateTime& created, const QByteArray& producer)
{
    // Escapes the characters that would break the markup, such as & and <, before converting to
    // UTF-8.
    auto xml = [](const QString& text) { return text.toHtmlEscaped().toUtf8(); };
    auto alt = [&](const char* name, const QString& text) -> QByteArray {
        if (text.isEmpty())
            return {};
        return QByteArray("   <") + name + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xml(text)
            + "</rdf:li></rdf:Alt></" + name + ">\n";
    };
    QByteArray x = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                   " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                   "  <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\""
                   " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\""
                   " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                   "   <pdfaid:part>2</pdfaid:part>\n   <pdfaid:conformance>B</pdfaid:conformance>\n"
                   "   <dc:format>application/pdf</dc:format>\n";
    x += alt("dc:title", info.title);
    x += alt("dc:description", info.subject);
    if (!info.author.isEmpty())
        x += "   <dc:creator><rdf:Seq><rdf:li>" + xml(info.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!info.creator.isEmpty())
        x += "   <xmp:CreatorTool>" + xml(info.creator) + "</xmp:CreatorTool>\n";
    // Converting to an explicit offset makes the ISO text carry it; a local-time value would be
    // printed without one and would no longer match the date in the information dictionary.
    x += "   <xmp:CreateDate>" + created.toOffsetFromUtc(created.offsetFromUtc()).toString(Qt::ISODate).toUtf8()
        + "</xmp:CreateDate>\n   <pdf:Producer>" + producer + "</pdf:Producer>\n";
    x += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return x;
}

} // namespace

void PdfWriter::open(const DocumentInfo& info)
{
    m_output = std::make_unique<r14::files::ReplacingFile>(m_path);
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // The catalog must be the first object reserved: the trailer in close names it as 1 0 R.
    const int catalog = reserveObject();
    // These ids are reserved now because each page refers to its parent and resources, though
    // close writes those objects last.
    m_pagesId = reserveObject();
    m_resourcesId = reserveObject();
    m_infoId = reserveObject();
    m_outlinesId = reserveObject();
    beginObject(catalog);
    QByteArray catalogDict = "<< /Type /Catalog /Pages " + QByteArray::number(m_pagesId) + " 0 R /Outlines "
        + QByteArray::number(m_outlinesId) + " 0 R";
    if (!info.language.isEmpty())
        catalogDict += " /Lang " + textString(info.language);
    // Fixed once, so the information dictionary, the metadata packet and the file identifier carry
    // the same moment even when the caller gave no date.
    const QDateTime created = info.created.isValid() ? info.created : QDateTime::currentDateTime();
    const QByteArray producer = "r14 report engine";
    int metadata = 0;
    int outputProfile = 0;
    if (info.pdfA) {
        metadata = reserveObject();
        outputProfile = reserveObject();
        catalogDict += " /Metadata " + QByteArray::number(metadata) + " 0 R /OutputIntents [<< /Type /OutputIntent"
            " /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1) /Info (sRGB IEC61966-2.1)"
            " /DestOutputProfile " + QByteArray::number(outputProfile) + " 0 R >>]";
        // The identifier PDF/A asks of the trailer: the same bytes twice for a file never updated.
        const QByteArray id = QCryptographicHash::hash(m_path.toUtf8() + created.toString(Qt::ISODateWithMs).toUtf8()
                                                           + info.title.toUtf8() + info.subject.toUtf8(),
                                                       QCryptographicHash::Md5).toHex();
        m_fileId = "[<" + id + "> <" + id + ">]";
    }
    write(catalogDict + " >>");
    endObject();
    if (info.pdfA) {
        // Both streams follow the catalog's endObject, since an object may not be written inside
        // another one. The 3 in the profile's dictionary is its number of colour components.
        writeStreamObject(metadata, "/Type /Metadata /Subtype /XML", xmpPacket(info, created, producer), false);
        writeStreamObject(outputProfile, "/N 3", QColorSpace(QColorSpace::SRgb).iccProfile(), false);
    }
    QByteArray infoDict = "<< /Title " + textString(info.title);
    if (!info.subject.isEmpty())
        infoDict += " /Subject " + textString(info.subject);
    if (!info.author.isEmpty())
        infoDict += " /Author " + textString(info.author);
    if (!info.creator.isEmpty())
        infoDict += " /Creator " + textString(info.creator);
    infoDict += " /Producer (" + producer + ") /CreationDate " + pdfDate(created);
    beginObject(m_infoId);
    write(infoDict + " >>");
    endObject();
    m_content.reserve(64 * 1024);
}

int PdfWriter::faceOf(int fontIndex)
{
    if (fontIndex >= int(m_faceOfFont.size()))
        m_faceOfFont.resize(size_t(fontIndex) + 1, -1);
    // The reference points into m_faceOfFont, so assigning to `face` below also records the answer
    // for this font index.
    int& face = m_faceOfFont[size_t(fontIndex)];
    if (face >= 0)
        return face;
    FontSpec spec = m_fonts.spec(fontIndex);
    // With the size cleared, the same family at 8 and 10 points compares equal and shares one
    // face; addPage takes the size from the font table instead.
    spec.size = 0;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faces[i]->spec == spec)
            return face = int(i);
    }
    auto f = std::make_unique<Face>();
    f->type0 = reserveObject();
    f->spec = spec;
    f->raw = QRawFont::fromFont(m_fonts.font(fontIndex));
    // A system without a usable font file gives a face of drawn boxes with no font tables to
    // embed (and a name that Qt cannot give): say so now, not by a crash after the last page.
    if (!f->raw.isValid() || f->raw.fontTable("head").isEmpty())
        throw std::runtime_error("cannot write " + m_path.toStdString() + ": no font file was found for "
                                 + m_fonts.font(fontIndex).family().toStdString());
    m_faces.push_back(std::move(f));
    return face = int(m_faces.size() - 1);
}

quint16 PdfWriter::glyphOf(Face& f, char16_t u)
{
    // Characters below U+0250 are found by array index, and the others through the hash. `looked`
    // is needed because 0 is a valid answer, the font's glyph for missing characters.
    if (u < f.glyphs.size() && f.looked[u])
        return f.glyphs[u];
    if (u >= f.glyphs.size()) {
        const auto it = f.otherGlyphs.constFind(u);
        if (it != f.otherGlyphs.constEnd())
            return *it;
    }
    const QList<quint32> ids = f.raw.glyphIndexesForString(QString(QChar(u)));
    const quint16 glyph = ids.isEmpty() ? 0 : quint16(ids.first());
    if (u < f.glyphs.size()) {
        f.glyphs[u] = glyph;
        f.looked[u] = true;
    } else {
        f.otherGlyphs.insert(u, glyph);
    }
    // Recorded on the first lookup only, since later ones return early. emplace keeps the first
    // character seen for a glyph, so when two characters share one, copied text gives back the
    // first.
    f.used.emplace(glyph, u);
    return glyph;
}

void PdfWriter::appendText(QByteArray& out, Face& f, QStringView text)
{
    // A literal string of two-byte glyph ids, written straight into the content's bytes (one
    // append per character cost more than finding its glyph); half the size of hex.
    const qsizetype start = out.size();
    // Reserves the worst case: each character is two bytes and each byte may need a backslash, so
    // four per character, plus the parentheses and the operator. The final resize cuts this to
    // what was used.
    out.resize(start + 2 + text.size() * 4 + 4);
    char* p = out.data() + start;
    *p++ = '(';
    auto put = [&p](quint8 byte) {
        switch (byte) {
        case '(': case ')': case '\\': *p++ = '\\'; *p++ = char(byte); break;
        case '\r': *p++ = '\\'; *p++ = 'r'; break; // a raw end of line would be read as LF
        default: *p++ = char(byte);
        }
    };
    // glyphOf works on the face and leaves `out` alone, so `p` stays valid through the loop.
    for (QChar c : text) {
        const quint16 glyph = glyphOf(f, c.unicode());
        put(quint8(glyph >> 8));
        put(quint8(glyph & 0xff));
    }
    std::memcpy(p, ")Tj\n", 4);
    out.resize(p + 4 - out.data());
}

int PdfWriter::imageObject(const QImage& image)
{
    // The same image used on many pages is embedded once, found by Qt's cache key.
    const auto it = m_images.constFind(image.cacheKey());
    if (it != m_images.constEnd())
        return *it;
    QImage rgb(image.size(), QImage::Format_RGB888);
    // The target format has no alpha, so transparent parts come out white.
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, image);
    }
    QByteArray data;
    data.reserve(rgb.width() * rgb.height() * 3);
    // Copied row by row because QImage pads each scan line to a multiple of four bytes, and the
    // PDF stream must hold only the pixels.
    for (int y = 0; y < rgb.height(); ++y)
        data.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    const int id = reserveObject();
    writeStream(id,
                "/Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) + " /Height "
                    + QByteArray::number(rgb.height()) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                data, true);
    m_images.insert(image.cacheKey(), id);
    return id;
}

void PdfWriter::addPage(const PageDisplayList& page, int pageCount)
{
    QByteArray& c = m_content; // empty: the previous page's bytes went to the compressor
    OpWriter w(c);
    // Flips the y axis so that display list coordinates, measured down from the top, can be
    // written unchanged: on a page 842 high, y = 100 lands at 742 from the bottom.
    w.op("q 1 0 0 -1 0 ").num(page.size.height()).op("cm\n");

    QRgb current = 0;
    bool open = false;
    for (const BoxItem& b : page.boxes) {
        // Neighbouring boxes of one colour share a path and a single fill, and list order is kept
        // so later boxes paint over earlier ones. The path must be filled before the colour
        // changes, as colour operators are not allowed inside a path. `open` covers a first box
        // whose fill equals the initial 0.
        if (b.fill != current || !open) {
            if (open)
                w.op("f\n");
            current = b.fill;
            w.color(current, "rg");
            open = true;
        }
        w.num(b.x).num(b.y).num(b.w).num(b.h).op("re\n");
    }
    if (open)
        w.op("f\n");

    for (const ImageItem& img : page.images) {
        // May write an image object to the file at once. That is possible mid-page because this
        // page's operators are still in memory and no object is open.
        const int id = imageObject(img.image);
        // An image fills the unit square with its top at y = 1. The negative height undoes the
        // page flip: y = 1 maps to the top of the rectangle and y = 0 to its bottom.
        w.op("q ").num(img.rect.width()).op("0 0 ").num(-img.rect.height());
        w.num(img.rect.x()).num(img.rect.y() + img.rect.height());
        w.bytes("cm /Im" + QByteArray::number(id) + " Do Q\n");
    }

    // Lines: one path per pen.
    struct Pen { QRgb color; float width; };
    // Pens are listed in order of first appearance, and each then gathers its lines from the whole
    // list, so lines are drawn by pen and not in list order.
    std::vector<Pen> pens;
    for (const LineItem& l : page.lines)
        if (std::none_of(pens.begin(), pens.end(), [&](const Pen& p) { return p.color == l.color && p.width == l.width; }))
            pens.push_back({l.color, l.width});
    for (const Pen& pen : pens) {
        w.num(pen.width).op("w 0 J 0 j\n");
        w.color(pen.color, "RG");
        for (const LineItem& l : page.lines) {
            if (l.color == pen.color && l.width == pen.width) {
                w.num(l.from.x()).num(l.from.y()).op("m ");
                w.num(l.to.x()).num(l.to.y()).op("l\n");
            }
        }
        w.op("S\n");
    }

    if (!page.texts.empty() || !page.pageVariables.empty()) {
        w.op("BT\n");
        int faceNow = -1;
        double sizeNow = 0;
        QRgb colorNow = 0;
        bool colorSet = false;
        bool placed = false;
        long long atX = 0, atY = 0; // the line origin, in hundredths of a point
        auto run = [&](int f, QRgb rgb, double x, double y, QStringView text) {
            const int face = faceOf(f);
            const double size = m_fonts.spec(f).size;
            if (face != faceNow || size != sizeNow) {
                faceNow = face;
                sizeNow = size;
                w.op("/F").num(face).num(size).op("Tf\n"); // "/F3 8 Tf"
            }
            // The fill colour left by the boxes is still in force, so the first run has to set its
            // own even when it equals the initial colorNow.
            if (!colorSet || rgb != colorNow) {
                colorNow = rgb;
                colorSet = true;
                w.color(rgb, "rg");
            }
            // The first run sets the (flipped) text matrix; the others move from the last
            // origin, counted in whole hundredths so the moves never drift.
            const long long toX = std::llround(x * 100), toY = std::llround(y * 100);
            if (!placed) {
                w.op("1 0 0 -1 ").num(toX / 100.0).num(toY / 100.0).op("Tm ");
                placed = true;
            } else {
                // Td moves from the start of the last run, not from where its text ended. The y
                // difference is reversed because the text matrix is flipped: going down from 100
                // to 112 writes -12.
                w.num((toX - atX) / 100.0).num((atY - toY) / 100.0).op("Td ");
            }
            atX = toX;
            atY = toY;
            // appendText writes to the content directly, so the position and font operators
            // gathered so far must be there before it.
            w.flush();
            appendText(c, *m_faces[size_t(face)], text);
        };
        for (const TextRun& t : page.texts)
            run(t.font, t.color, t.x, t.y, page.text(t));
        for (const PageVariableItem& v : page.pageVariables) {
            const QString text = pageVariableText(v.kind, page.pageNumber, pageCount);
            // Page variables can't be aligned during layout, as their text depends on the page
            // count. In a box from 100 to 160, a text 20 wide starts at 140 when right-aligned and
            // at 120 when centred.
            const double tw = m_fonts.textWidth(v.font, text);
            double x = v.box.left();
            if (v.align == quint8(TextAlign::Right))
                x = v.box.right() - tw;
            else if (v.align == quint8(TextAlign::Center))
                x = v.box.left() + (v.box.width() - tw) / 2;
            run(v.font, v.color, x, v.box.top() + m_fonts.ascent(v.font), text);
        }
        w.op("ET\n");
    }
    w.op("Q\n");
    // Needed before the content is handed over below; otherwise the last operators would be lost
    // to this page and the writer's destructor would add them to the next one.
    w.flush();

    // Objects may come in any order in the file: the page goes out now, its content when
    // compressed.
    const int contentId = reserveObject();
    // exchange leaves m_content empty, which the next addPage relies on.
    m_pendingContents.push_back({contentId, m_deflate.submit(std::exchange(m_content, QByteArray()), kContentLevel)});
    m_content.reserve(64 * 1024);
    // Keeps at most four pages waiting, so memory stays bounded when the compressor falls behind.
    writeCompressedContents(4);
    const int pageId = reserveObject();
    beginObject(pageId);
    QByteArray dict = "<< /Type /Page /Parent " + QByteArray::number(m_pagesId) + " 0 R /MediaBox [0 0 ";
    num(dict, page.size.width());
    num(dict, page.size.height());
    dict += "] /Resources " + QByteArray::number(m_resourcesId) + " 0 R /Contents " + QByteArray::number(contentId)
        + " 0 R >>";
    write(dict);
    endObject();
    m_pages.push_back(pageId);
}

// Writes the objects of one face. It may run only after the last page, because the subset, the
// widths and the character map are all built from `used`.
void PdfWriter::writeFont(Face& f)
{
    const double em = f.raw.unitsPerEm() > 0 ? f.raw.unitsPerEm() : 2048;
    QRawFont design = f.raw;
    // At a pixel size equal to the units per em, Qt's metrics come out in design units; `k` then
    // scales them to the thousandths of an em that PDF expects.
    design.setPixelSize(em);
    QByteArray name = f.raw.familyName().toLatin1().replace(' ', "");
    const bool bold = f.raw.weight() >= QFont::DemiBold;
    const bool italic = f.raw.style() != QFont::StyleNormal;
    if (bold || italic)
        name += QByteArray("-") + (bold ? "Bold" : "") + (italic ? "Italic" : "");
    // The content streams hold the font's own glyph numbers and the map below is Identity, so the
    // subset must keep glyphs at their original numbers.
    const QByteArray subset = subsetTrueType(f.raw, f.used);
    if (subset.isEmpty())
        throw std::runtime_error("cannot embed the font " + name.toStdString() + " in " + m_path.toStdString());
    // The tagged name has to be the same in the descriptor, the CID font and the composite font,
    // so it is settled before any of them is written.
    name = subsetTag(name, f.used) + '+' + name;
    const int cid = reserveObject();
    const int descriptor = reserveObject();
    const int file = reserveObject();
    const int toUnicode = reserveObject();

    writeStream(file, "/Length1 " + QByteArray::number(subset.size()), subset, true);

    const QByteArray head = f.raw.fontTable("head");
    // Reads a signed big-endian value from the font's head table, or 0 past its end. Offsets 36 to
    // 42 are the bounding box: xMin, yMin, xMax, yMax.
    auto s16 = [&](int at) { return at + 1 < head.size() ? qint16(qFromBigEndian<quint16>(head.constData() + at)) : 0; };
    const double k = 1000.0 / em;
    QByteArray d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + QByteArray(italic ? "96" : "32")
        + " /FontBBox [";
    num(d, s16(36) * k); num(d, s16(38) * k); num(d, s16(40) * k); num(d, s16(42) * k);
    d += "] /ItalicAngle " + QByteArray(italic ? "-12" : "0") + " /Ascent ";
    // num leaves a blank after the number, so the next key can follow directly.
    num(d, design.ascent() * k);
    d += "/Descent ";
    num(d, -design.descent() * k);
    d += "/CapHeight ";
    num(d, design.capHeight() * k);
    d += "/StemV " + QByteArray(bold ? "120" : "80") + " /FontFile2 " + QByteArray::number(file) + " 0 R >>";
    beginObject(descriptor);
    write(d);
    endObject();

    // Widths from the font's own design units, which hold at every size.
    QList<quint32> glyphs;
    for (const auto& entry : f.used)
        glyphs << entry.first;
    const QList<QPointF> advances = design.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QByteArray w = "[";
    // One entry per glyph, "id [width]". With 2048 units per em, an advance of 1139 gives 1139 *
    // 1000 / 2048, rounded to 556.
    for (qsizetype i = 0; i < glyphs.size() && i < advances.size(); ++i)
        w += QByteArray::number(glyphs[i]) + " [" + QByteArray::number(qRound(advances[i].x() * k)) + "] ";
    w += "]";
    beginObject(cid);
    write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
          + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
          + QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 1000 /W " + w + " >>");
    endObject();

    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = f.used.begin();
    while (it != f.used.end()) {
        int n = 0;
        QByteArray block;
        // A bfchar section may hold at most 100 entries, so 250 glyphs give sections of 100, 100
        // and 50. The entries are gathered first because the count has to stand before them.
        for (; it != f.used.end() && n < 100; ++it, ++n) {
            block += '<';
            hex4(block, it->first);
            block += "> <";
            hex4(block, quint16(it->second));
            block += ">\n";
        }
        cmap += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    writeStream(toUnicode, QByteArray(), cmap, true);

    beginObject(f.type0);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
          + QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
    endObject();
}

void PdfWriter::close()
{
    // Page contents still in the compressor have ids that page objects already refer to, so they
    // must be written before the table of offsets.
    writeCompressedContents(0);
    QByteArray fonts = "/Font << ";
    for (size_t i = 0; i < m_faces.size(); ++i) {
        writeFont(*m_faces[i]);
        // The resource name is the index in m_faces, the same number addPage writes before Tf.
        fonts += "/F" + QByteArray::number(qsizetype(i)) + ' ' + QByteArray::number(m_faces[i]->type0) + " 0 R ";
    }
    fonts += ">>";
    QByteArray images = "/XObject << ";
    for (auto it = m_images.constBegin(); it != m_images.constEnd(); ++it)
        images += "/Im" + QByteArray::number(*it) + ' ' + QByteArray::number(*it) + " 0 R ";
    images += ">>";
    beginObject(m_resourcesId);
    write("<< /ProcSet [/PDF /Text /ImageC] " + fonts + ' ' + images + " >>");
    endObject();

    QByteArray kids = "[";
    for (int id : m_pages)
        kids += QByteArray::number(id) + " 0 R ";
    kids += "]";
    beginObject(m_pagesId);
    write("<< /Type /Pages /Kids " + kids + " /Count " + QByteArray::number(qsizetype(m_pages.size())) + " >>");
    endObject();

    writeOutline();

    // Must come after the last object: writeOutline still reserves ids and sets offsets, and the
    // table has to include them all.
    const qint64 xref = m_pos;
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size() + 1)) + "\n0000000000 65535 f \n";
    // Readers find entries by position, so each must be exactly 20 bytes: ten digits, then " 00000
    // n", a blank and the line feed.
    for (qint64 off : m_offsets)
        table += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    write(table);
    write("trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size() + 1)) + " /Root 1 0 R /Info "
          + QByteArray::number(m_infoId) + " 0 R" + (m_fileId.isEmpty() ? QByteArray() : " /ID " + m_fileId)
          + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    // Sends what is left below the 1 MB threshold. The commit comes last, so an exception thrown
    // earlier, such as a font that can't be embedded, never reaches it.
    m_output->writer().writeAll(m_buffer);
    m_buffer.clear();
    m_output->commit();
}

} // namespace r14::report
