#pragma once
// What the print dialog offers again: the printer, copies, collation, two-sided and colour
// mode and the page set-up last chosen for a document, kept per user (files::UserSettings)
// under the document's name, so they come back in the next dialog, in this preview or after
// the program has been closed. A printer that is gone is not offered; output to a PDF file
// comes back as output to a file named after the document in the folder used last.

class QPrinter;
class QString;

namespace r14::report {

// Puts the set-up last saved for `documentName` into `printer`, before its dialog shows.
void restorePrintSetup(QPrinter& printer, const QString& documentName);
// Keeps the set-up of `printer`, after its dialog was accepted.
void savePrintSetup(const QPrinter& printer, const QString& documentName);

} // namespace r14::report
