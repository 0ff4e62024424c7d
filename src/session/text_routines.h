#pragma once
// Text replacement shared by the forms and by the SQL marker routine.

#include <QString>

namespace r14::session {

// Replaces every occurrence of Antigo in Texto by Novo, left to right, without overlaps and
// without searching the text Novo brings in. Case-sensitive; an empty Antigo is never found.
QString SubstituirTexto(const QString& Texto, const QString& Antigo, const QString& Novo);

} // namespace r14::session
