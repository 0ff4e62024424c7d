#pragma once
// Types the lookup dialogs share with their callers.

#include <QString>
#include <QVariant>

namespace r14::lookup {

// What a lookup shows: the list only, or the list with the search panel.
enum pgStyle : quint8 { pgSingle = 0, pgWordSearch = 1 };

// The parameters of one multi-selection lookup. The dialog puts them back to these defaults
// after every use (LimparParametros), so a caller sets only what differs from them.
struct TParametrosPesquisa
{
    QString Sql;                         // the caller's SELECT statement
    QVariant ResultField = 1;            // kept for callers; the dialog does not read it
    QVariant DefaultField = 2;           // 1-based column preselected for the search
    QVariant DefaultOperator = 3;        // 1-based operator number (3: "Contendo")
    QString nomeCampoAtivo;              // upper-case name of the active-flag column
    pgStyle Style = pgWordSearch;        // kept for callers; the dialog always searches
    bool utilizaMultiplasSelecao = false; // check-box column and the marking buttons
};

} // namespace r14::lookup
