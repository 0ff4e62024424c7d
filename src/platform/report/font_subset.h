#pragma once
// A TrueType font cut down to the glyphs a document uses, for embedding in a PDF file, by
// HarfBuzz's subsetter. Glyph ids are kept (the PDF file addresses glyphs by their ids in the
// whole font), hinting is dropped (our texts are laid out unhinted) and the result names
// itself nowhere: the caller gives it the subset's tag.

#include <QByteArray>
#include <QRawFont>
#include <QtGlobal>
#include <map>

namespace r14::report {

// glyph id -> the character it shows. Returns an empty array when the font cannot be cut.
QByteArray subsetTrueType(const QRawFont& font, const std::map<quint16, char16_t>& glyphs);

// The six capital letters that prefix a subset font's name ("ABCDEF+"), the same for the same
// glyphs of the same font.
QByteArray subsetTag(const QByteArray& fontName, const std::map<quint16, char16_t>& glyphs);

} // namespace r14::report
