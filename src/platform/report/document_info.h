#pragma once
// What a written report says about itself (a PDF's document information and catalog), so an
// archive can index it without opening a page: its title, what it covers, who ran it, which
// program wrote it, when, and the language of its text.

#include <QDateTime>
#include <QString>

namespace r14::report {

struct DocumentInfo
{
    QString title;    // empty: the report's document name
    QString subject;  // e.g. the filters a run was made with
    QString author;   // the user who ran it
    QString creator;  // the program and its version
    QString language = QStringLiteral("pt-BR"); // BCP 47
    QDateTime created; // invalid: the moment the file is written
    // PDF/A-2b for long-term archiving: XMP metadata matching the document information, an
    // sRGB output intent and a file identifier (fonts are embedded and nothing is
    // transparent in every file). Only the display-list writer writes it.
    bool pdfA = false;
};

} // namespace r14::report
