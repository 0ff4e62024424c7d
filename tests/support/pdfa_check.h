#pragma once
// Reads a PDF back for what PDF/A-2b asks of its writer. No validator of PDF/A is packaged for
// Debian: this checks every requirement the writer has a hand in (the header, the file
// identifier, the sRGB output intent, XMP metadata that says PDF/A-2b and the same as the
// document information, every font embedded, nothing transparent).

#include <QString>

namespace r14::test {

// One field of `pdfinfo` output ("Title", "CreationDate", ...); empty when absent.
QString pdfInfoField(const QString& info, const QString& name);

// Fails the running test for every requirement `path` misses.
void expectPdfA2b(const QString& path);

} // namespace r14::test
