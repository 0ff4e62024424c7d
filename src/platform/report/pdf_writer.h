#pragma once
// A PDF writer dedicated to display lists: it writes the page operators straight from the
// list (one path per pen for lines, glyph ids for text, no shaping) and embeds each font face
// once, whatever sizes it is used at, as a TrueType CID font cut down to the glyphs used, with
// a ToUnicode map, so text is extractable and the file prints the same anywhere. It is several
// times faster than painting the same page through QPainter on QPdfWriter, which shapes every
// text and writes every rectangle apart.
//
// Limits: left-to-right text without shaping (no ligatures, no complex scripts); images are
// written as RGB over white; fonts must be TrueType outlines (what fontconfig gives for
// Arial here). Content streams are Flate-compressed at a fast level, on a second thread while
// the caller lays out the next page; a few pages at most wait for it.

#include "platform/report/background_deflate.h"
#include "platform/report/display_list.h"
#include "platform/report/document_info.h"
#include "platform/report/font_table.h"
#include "platform/report/report_document.h"

#include "platform/files/replacing_file.h"

#include <QHash>
#include <deque>
#include <future>
#include <memory>

namespace r14::report {

class PdfWriter
{
public:
    PdfWriter(const QString& path, const FontTable& fonts);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Starts the file beside its target (see ReplacingFile); throws r14::files::FileError when
    // it cannot be created.
    void open(const DocumentInfo& info);
    void addPage(const PageDisplayList& page, int pageCount);
    // The bookmarks written with the file (before close()): nested by level, each opening its
    // page whole; entries under another start folded.
    void setOutline(std::vector<ReportDocument::OutlineEntry> outline)
    {
        m_outline = std::move(outline);
    }
    // Writes fonts, page tree and cross-reference table, then puts the file in place of its
    // target; throws r14::files::FileError with the system's reason when a write fails. A
    // writer destroyed without close() leaves the target as it was.
    void close();

private:
    struct Face;
    int reserveObject();
    void beginObject(int id);
    void endObject();
    void writeStream(int id, const QByteArray& dict, const QByteArray& data, bool compress);
    void writeStreamObject(int id, const QByteArray& dict, const QByteArray& body, bool compressed);
    // Writes compressed page contents in order until at most `waiting` remain.
    void writeCompressedContents(size_t waiting);
    // The face of a font of the table: every size of a face shares one embedded font.
    int faceOf(int fontIndex);
    quint16 glyphOf(Face& f, char16_t u);
    void appendText(QByteArray& out, Face& f, QStringView text);
    int imageObject(const QImage& image);
    void writeFont(Face& f);
    void writeOutline();
    void write(const QByteArray& bytes);
    void write(const char* text);

    QString m_path;
    const FontTable& m_fonts;
    std::unique_ptr<r14::files::ReplacingFile> m_output;
    qint64 m_pos = 0;
    std::vector<qint64> m_offsets; // by object id; 0 until written
    std::vector<int> m_pages;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<int> m_faceOfFont; // by font index; -1 until asked
    QHash<qint64, int> m_images;                      // image cache key -> object id
    int m_pagesId = 0;
    int m_resourcesId = 0;
    int m_infoId = 0;
    int m_outlinesId = 0;
    std::vector<ReportDocument::OutlineEntry> m_outline;
    QByteArray m_fileId; // the trailer's /ID; written for PDF/A only
    QByteArray m_content;
    QByteArray m_buffer;
    struct PendingContent
    {
        int id;
        std::future<QByteArray> body;
    };
    std::deque<PendingContent> m_pendingContents;
    BackgroundDeflate m_deflate; // last: its destructor finishes the jobs the futures await
};

} // namespace r14::report
