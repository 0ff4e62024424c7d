/*
 * Cuts a font down to the glyphs given and derives a six-letter tag from the font name and glyph
 * numbers. subsetTrueType() rebuilds a face from the font's tables, then passes it with the wanted
 * glyphs and characters to HarfBuzz; an empty array means failure.
 */
#include "platform/report/font_subset.h"

#include <hb-subset.h>
#include <hb.h>

#include <QCryptographicHash>
#include <memory>

namespace r14::report {

namespace {

// The release function is a template argument, so the deleter holds no state.
template <class T, void (*Destroy)(T*)>
struct HbDeleter
{
    void operator()(T* p) const { Destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using Input = std::unique_ptr<hb_subset_input_t, HbDeleter<hb_subset_input_t, hb_subset_input_destroy>>;

// Qt hands out a font's tables but not its file: HarfBuzz assembles them into one.
Face wholeFace(const QRawFont& font)
{
    static const char* tags[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                 "hmtx", "loca", "maxp", "name", "post", "prep"};
    Face builder(hb_face_builder_create());
    for (const char* tag : tags) {
        const QByteArray data = font.fontTable(tag);
        // Not every font has all these tables; hinting tables such as "fpgm" are optional.
        if (data.isEmpty())
            continue;
        // HarfBuzz must copy the bytes, because data is destroyed at the end of each pass.
        Blob blob(hb_blob_create(data.constData(), unsigned(data.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
        hb_face_builder_add_table(builder.get(), hb_tag_from_string(tag, 4), blob.get());
    }
    Blob file(hb_face_reference_blob(builder.get()));
    // The new face keeps its own reference to the blob, so file and builder can be released on
    // return.
    return Face(hb_face_create(file.get(), 0));
}

} // namespace

QByteArray subsetTrueType(const QRawFont& font, const std::map<quint16, char16_t>& glyphs)
{
    const Face face = wholeFace(font);
    Input input(hb_subset_input_create_or_fail());
    if (!face || !input)
        return {};
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    hb_set_add(glyphSet, 0); // .notdef
    for (const auto& [glyph, unicode] : glyphs) {
        hb_set_add(glyphSet, glyph);
        // A zero character means the glyph has none to map; its outline is still kept.
        if (unicode)
            hb_set_add(unicodes, unicode);
    }
    // Retaining glyph numbers lets text encoded with the full font's numbers work with the subset.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    const Face subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset)
        return {};
    const Blob blob(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    // The bytes are copied, since the blob is released on return.
    return QByteArray(data, qsizetype(length));
}

QByteArray subsetTag(const QByteArray& fontName, const std::map<quint16, char16_t>& glyphs)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(fontName);
    for (const auto& entry : glyphs) {
        const quint16 glyph = entry.first;
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&glyph), sizeof glyph));
    }
    const QByteArray digest = hash.result();
    QByteArray tag(6, 'A');
    // The cast to quint8 avoids a negative remainder where char is signed; a byte of 27 gives 1,
    // hence 'B'.
    for (int i = 0; i < 6; ++i)
        tag[i] = char('A' + quint8(digest.at(i)) % 26);
    return tag;
}

} // namespace r14::report
