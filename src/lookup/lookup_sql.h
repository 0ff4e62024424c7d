#pragma once
// The SQL text the lookup dialogs build around a caller's SELECT: the wrapped statement with its
// two markers, the search line and the ordering line, and the comparison builder `Predicado`.
//
// The search value never enters the text. `Predicado` gives the comparison with a parameter
// (`:VALOR_PESQUISA`) and the value to bind to it; LIKE patterns are built around the value
// here, so wildcards the user types keep acting as wildcards, exactly as a quoted literal would.
// Column names are written as double-quoted identifiers with embedded quotes doubled.
//
// Recipe (single-selection dialog):
//     QStringList lines = wrapStatement(sql, orderField);
//     SearchCondition c = searchCondition(column, CaseOption::Upper, "Contendo", text);
//     replaceSearchLine(lines, c.line);           // query.setLines(lines);
//     query.param(kSearchParam).setAsString(c.value);

#include <QString>
#include <QStringList>

namespace r14::lookup {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
// Name of the parameter that carries the search value.
inline const QString kSearchParam = QStringLiteral("VALOR_PESQUISA");

// How the search text and the column are compared: both upper case, both lower case, or as
// they are.
enum class CaseOption { Upper, Lower, Exact };

// The operator list, in the order of the 1-based numbers callers pass as DefaultOperator.
QStringList operatorItems();

// Leading and trailing blanks and control characters (code points up to U+0020) removed;
// other white space, such as a no-break space, stays.
QString trimBlanks(const QString& text);

// Case conversion of the ASCII letters only; accented and all other characters stay as typed.
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);

// `name` as a double-quoted identifier, embedded double quotes doubled.
QString quoteIdentifier(const QString& name);

// The comparison part of a search line and the value for its parameter.
struct SearchPredicate
{
    QString text;  // e.g. "LIKE :VALOR_PESQUISA "
    QString value; // e.g. "%abc%"
};

// `valor` trimmed (trimBlanks); "Contendo", "Iniciado" and "Finalizado" give LIKE with the
// patterns "%v%", "v%" and "%v"; any other item gives the item itself as the comparison.
SearchPredicate Predicado(const QString& operador, const QString& valor);

struct SearchCondition
{
    QString line;  // "WHERE " + column expression + " " + predicate
    QString value; // value of kSearchParam
};

// The search line for `column`: with Upper, the ASCII-upper-cased text against Upper(column);
// with Lower, the ASCII-lower-cased text against Lower(column); with Exact, the text as typed
// against the column alone.
SearchCondition searchCondition(const QString& column, CaseOption caseOption,
                                const QString& operador, const QString& text);

// Index of the last line that contains `marker`, -1 when none does.
int lastLineContaining(const QStringList& lines, const QString& marker);

// "SELECT * FROM (", sql, ")", the WHERE marker, the ORDER BY marker and, when `orderField` is
// not blank, "ORDER BY " + the trimmed name quoted.
QStringList wrapStatement(const QString& sql, const QString& orderField);

// "SELECT T.*  FROM (", sql, ") T ", the WHERE marker and the ORDER BY marker.
QStringList wrapReportStatement(const QString& sql);

// Replaces whatever lies between the WHERE marker and the ORDER BY marker by `searchLine`.
// `lines` come from wrapStatement() or wrapReportStatement(), which always write both markers
// (asserted; without them the lines stay as they are).
void replaceSearchLine(QStringList& lines, const QString& searchLine);

// Replaces the ORDER BY marker and every line after it by the marker and
// "ORDER BY " + the quoted `fieldName`. The marker must be there, as above.
void replaceOrderLine(QStringList& lines, const QString& fieldName);

} // namespace r14::lookup
