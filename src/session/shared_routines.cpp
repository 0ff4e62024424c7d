#include "session/shared_routines.h"

#include "platform/db/query.h"
#include "session/date_format.h"
#include "session/global_library.h"
#include "session/library_error.h"
#include "session/text_routines.h"

#include <QLocale>
#include <QRegularExpression>

namespace r14::session {

using r14::db::Query;

namespace {

void requireName(const QString& what, const QString& name)
{
    // Each part between dots must start with a letter or underscore: "QORVA_FIS.EMPRESA" passes,
    // while an empty name, "1A", "A..B" and "A B" are refused.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)*$"));
    if (!shape.match(name).hasMatch())
        throw LibraryError(QStringLiteral("%1 must be a plain SQL name, got '%2'").arg(what, name));
}

// A value as the library writes it in text: dates in the short date format (with the time
// when it is not midnight), numbers with the locale's decimal separator and no grouping.
QString valueToText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("");
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        QString text = dateToText(dt.date());
        if (dt.time() != QTime(0, 0))
            text += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return text;
    }
    case QMetaType::QDate:
        return dateToText(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3, with the
        // locale's separator. From 1e15 upwards the 'g' form switches to an exponent.
        return locale.toString(v.toDouble(), 'g', 15);
    }
    default:
        return v.toString();
    }
}

} // namespace

QImage CarregarLogotipo()
{
    // globalLibrary() is called inside the try block, so a released session module also yields a
    // null image.
    try {
        Query q(globalLibrary().DBXConnection());
        q.setLines({QStringLiteral("SELECT LOGOTIPO FROM QORVA_FIS.EMPRESA"),
                    QStringLiteral(" WHERE CODIGO_EMPRESA = QORVA.PKG_QORVA.GET_EMPRESA")});
        q.open();
        if (q.eof() || q.isNull(QStringLiteral("LOGOTIPO")))
            return {};
        const QByteArray content = q.value(QStringLiteral("LOGOTIPO")).toByteArray();
        // Only a Windows bitmap is a logo; Qt would happily decode a JPEG or PNG too.
        if (!content.startsWith("BM"))
            return {};
        QImage logo;
        // Naming the format stops Qt from trying its other image readers on content that merely
        // begins with "BM".
        if (!logo.loadFromData(content, "BMP"))
            return {};
        return logo;
    } catch (...) {
        // A missing logo must never stop a report from printing.
        return {};
    }
}

QVariant BuscarValor(const QString& Tabela, const QString& Coluna, const QString& ColunaChave,
                     const QString& Condicao, const QVariant& Valor)
{
    requireName(QStringLiteral("Tabela"), Tabela);
    requireName(QStringLiteral("Coluna"), Coluna);
    requireName(QStringLiteral("ColunaChave"), ColunaChave);
    Query q(globalLibrary().DBXConnection());
    QStringList lines{QStringLiteral("SELECT ") + Coluna + QStringLiteral(" FROM ") + Tabela
                      + QStringLiteral(" WHERE ") + ColunaChave + QStringLiteral(" = :1")};
    // The parentheses keep an OR inside Condicao from escaping the key test: without them, "A = 1
    // OR B = 2" would also match rows with another key, since AND binds tighter.
    if (!Condicao.isEmpty())
        lines.append(QStringLiteral("AND (") + Condicao + QStringLiteral(")"));
    q.setLines(lines);
    q.param(QStringLiteral("1")).setValue(Valor);
    q.open();
    if (q.eof())
        return {};
    return QVariant(valueToText(q.value(0)));
}

QVariant BuscarConfiguracao(const QString& Coluna)
{
    requireName(QStringLiteral("Coluna"), Coluna);
    Query q(globalLibrary().DBXConnection());
    q.setLines({QStringLiteral("SELECT ") + Coluna + QStringLiteral(" FROM QORVA.CONFIG_QORVA")});
    q.open();
    // eof() is tested first, so the column is not examined when there is no row.
    if (q.eof() || q.isNull(Coluna))
        return {};
    return q.value(Coluna);
}

void SubstituirMarcadorSQL(Query& query, const QString& Marcador, const QString& Texto)
{
    // The lines go back in one call: each change of the text reads the whole statement again
    // for its parameters, and the report's statements have hundreds of lines.
    QStringList lines = query.lines();
    for (QString& line : lines)
        line = SubstituirTexto(line, Marcador, Texto);
    query.setLines(lines);
}

QDateTime DataHoraServidor()
{
    Query q(globalLibrary().DBXConnection());
    // The quotes keep the alias in mixed case, where Oracle would otherwise fold it to upper case;
    // the read below uses the same spelling. DUAL supplies exactly one row, hence no eof() test.
    q.setLines({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    const QDateTime result = q.asDateTime(QStringLiteral("Data"));
    q.close();
    return result;
}

} // namespace r14::session
