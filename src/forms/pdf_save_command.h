#pragma once
// The preview's "PDF" command: asks for a file name, proposing `proposedName` in the folder a
// PDF was last saved to (the user's documents at first), and writes the document on screen
// there through the library's own PDF writer, with the busy cursor and, for a long report, a
// progress window with "Cancelar" (LongWork). A box in the dialog (kPdfABoxCaption) makes the
// file PDF/A-2b for the archive, as `r14 pdf --pdfa` does. The folder and the box are kept for
// the user's next file (files::UserSettings). A cancelled choice or a cancelled write leaves
// any earlier file as it was; a failed write raises files::FileError with the system's reason,
// for the caller's error display.

#include <QString>

class QWidget;

namespace r14::report {
class ReportDocument;
}

namespace r14::forms {

inline constexpr const char* kPdfFilter = "Documento PDF (*.pdf)";
inline constexpr const char* kPdfABoxCaption = "PDF/A para arquivamento";

// Returns whether a file was written.
bool savePdf(r14::report::ReportDocument& document, const QString& proposedName, QWidget* parent);

// Where the save dialog opens: the folder last saved to, or the user's documents.
QString lastPdfFolder();

} // namespace r14::forms
