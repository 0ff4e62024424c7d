/*
 * Builds the dialogs' SQL as a list of lines in which two marker comments show where the search
 * and ordering lines belong. The wrap functions lay out the list once, and the replace functions
 * then swap the parts next to the markers, so repeated searches replace each other instead of
 * piling up. searchCondition() supplies the search line together with its value, which stays apart
 * from the text until it is bound to the parameter.
 */
#include "lookup/lookup_sql.h"

#include <QtGlobal>

namespace r14::lookup {

namespace {

// The two cases lie 32 apart, so 'c' (99) becomes 'C' (67). Characters outside the tested range
// are left alone, accented letters among them.
QString withCase(const QString& text, bool upper)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (upper && u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - (u'a' - u'A')));
        else if (!upper && u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return out;
}

QString orderLine(const QString& fieldName)
{
    return QStringLiteral("ORDER BY ") + quoteIdentifier(fieldName);
}

} // namespace

// The position is part of the contract with callers: 3 means "Contendo" and 9 means "<>".
// Predicado() compares the three words by exact spelling, so a change here needs the same change
// there.
QStringList operatorItems()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

// For two blanks, "ab", a blank and a tab, begin stops at 2 and end at 4, leaving "ab". With
// blanks only, begin reaches end and the result is empty.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString asciiUpper(const QString& text)
{
    return withCase(text, true);
}

QString asciiLower(const QString& text)
{
    return withCase(text, false);
}

// A name such as a"b becomes "a""b".
QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

SearchPredicate Predicado(const QString& operador, const QString& valor)
{
    const QString value = trimBlanks(valor);
    const QString param = QLatin1Char(':') + kSearchParam;
    const QString like = QStringLiteral("LIKE ") + param + QLatin1Char(' ');
    if (operador == QLatin1String("Contendo"))
        return {like, QLatin1Char('%') + value + QLatin1Char('%')};
    if (operador == QLatin1String("Iniciado"))
        return {like, value + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {like, QLatin1Char('%') + value};
    // The operator goes into the text as it stands: "=" gives "= :VALOR_PESQUISA ". Only the value
    // is left to be bound.
    return {operador + QLatin1Char(' ') + param + QLatin1Char(' '), value};
}

// Column and text are folded the same way, since folding one side alone would miss matches. For
// column NOME, Upper, "Iniciado" and "ana", the line is WHERE Upper("NOME") LIKE :VALOR_PESQUISA
// and the value is "ANA%".
SearchCondition searchCondition(const QString& column, CaseOption caseOption,
                                const QString& operador, const QString& text)
{
    QString expression = quoteIdentifier(column);
    QString value = text;
    switch (caseOption) {
    case CaseOption::Upper:
        expression = QStringLiteral("Upper(") + expression + QLatin1Char(')');
        value = asciiUpper(text);
        break;
    case CaseOption::Lower:
        expression = QStringLiteral("Lower(") + expression + QLatin1Char(')');
        value = asciiLower(text);
        break;
    case CaseOption::Exact:
        break;
    }
    const SearchPredicate predicate = Predicado(operador, value);
    return {QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + predicate.text,
            predicate.value};
}

// Searches from the end because the caller's SELECT stands above the markers; the same comment
// inside that SELECT is then not mistaken for ours.
int lastLineContaining(const QStringList& lines, const QString& marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).contains(marker))
            return int(i);
    return -1;
}

QStringList wrapStatement(const QString& sql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), kWhereMarker,
                      kOrderByMarker};
    const QString field = trimBlanks(orderField);
    if (!field.isEmpty())
        lines << orderLine(field);
    return lines;
}

QStringList wrapReportStatement(const QString& sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), kWhereMarker,
            kOrderByMarker};
}

void replaceSearchLine(QStringList& lines, const QString& searchLine)
{
    const int w = lastLineContaining(lines, kWhereMarker);
    const int o = lastLineContaining(lines, kOrderByMarker);
    // wrapStatement() and wrapReportStatement() always write both markers.
    Q_ASSERT_X(w >= 0 && o >= w, "replaceSearchLine", "statement without its markers");
    // Q_ASSERT_X vanishes in release builds, so the check is repeated to avoid removing lines at
    // bad positions.
    if (w < 0 || o < w)
        return;
    // On a fresh statement w is 3 and o is 4: one line goes, and the marker and search line land
    // at 3 and 4, pushing the ORDER BY marker to 5. The next search removes two lines and ends
    // with the same layout. The marker is put back so that search can find it.
    lines.remove(w, o - w);
    lines.insert(w, kWhereMarker);
    lines.insert(w + 1, searchLine);
}

void replaceOrderLine(QStringList& lines, const QString& fieldName)
{
    const int o = lastLineContaining(lines, kOrderByMarker);
    Q_ASSERT_X(o >= 0, "replaceOrderLine", "statement without its ORDER BY marker");
    if (o < 0)
        return;
    // Cuts to the end of the list, so an earlier ordering line goes with its marker and the new
    // one stays last.
    lines.remove(o, lines.size() - o);
    lines << kOrderByMarker << orderLine(fieldName);
}

} // namespace r14::lookup
