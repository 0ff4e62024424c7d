#pragma once
// Small database routines the forms share. Each one that queries the database creates its own
// statement on Global_Library's main connection for the call and releases it on every exit;
// none keeps state between calls.
//
// Null results are invalid QVariants (test with isNull()/isValid()); an empty text is a valid
// QVariant holding "". Table and column arguments are pieces of SQL and must be fixed names
// (letters, digits, '_', '$', '#', dots); anything else is refused with LibraryError, so a
// value typed by a user can only reach the statement through Valor, as a bound parameter.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

namespace r14::db {
class Query;
}

namespace r14::session {

// The current company's logo (a BMP image), or a null image when there is no row, the column
// is null, the content is not a BMP or anything fails. Never raises.
QImage CarregarLogotipo();

// SELECT Coluna FROM Tabela WHERE ColunaChave = :1 [AND (Condicao)] with Valor bound in its own
// kind: the first column of the first row as text (null -> ""), or Null when there is no row.
QVariant BuscarValor(const QString& Tabela, const QString& Coluna, const QString& ColunaChave,
                     const QString& Condicao, const QVariant& Valor);

// The column of the configuration table's first row in its own kind; Null when the value is
// null or there is no row.
QVariant BuscarConfiguracao(const QString& Coluna);

// Replaces, line by line, every occurrence of Marcador in the query's text by Texto.
// Case-sensitive; a marker split across lines is not found; lines are never added or removed.
void SubstituirMarcadorSQL(r14::db::Query& query, const QString& Marcador, const QString& Texto);

// The database server's current date and time (whole seconds).
QDateTime DataHoraServidor();

} // namespace r14::session
