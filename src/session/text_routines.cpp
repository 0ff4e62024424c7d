#include "session/text_routines.h"

namespace r14::session {

QString SubstituirTexto(const QString& Texto, const QString& Antigo, const QString& Novo)
{
    // Written out rather than QString::replace, which inserts Novo between every character
    // when Antigo is empty.
    if (Antigo.isEmpty())
        return Texto;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Texto.indexOf(Antigo, from, Qt::CaseSensitive);
        if (at < 0) {
            result += QStringView(Texto).mid(from);
            return result;
        }
        result += QStringView(Texto).mid(from, at - from);
        result += Novo;
        from = at + Antigo.size();
    }
}

} // namespace r14::session
