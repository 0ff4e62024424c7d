#pragma once
// Shared by the lookup dialog tests: a small SQLite database reached through the library's
// connection (so the Oracle dialect is on), and helpers that drive a modal dialog from a timer.

#include "platform/db/connection.h"
#include "support/temp_dir.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;

namespace r14::lookup::test {

// A connection on a fresh database file holding the tables the tests query:
//   PRODUTO(CODIGO, NOME)            eight products, names with accents and apostrophes
//   FAMILIA(CODIGO, DESCRICAO, ATIVO) five families, two inactive, one "all" pseudo-row (0)
//   GRUPO(CODIGO, NOME, SITUACAO)     three groups, one inactive
//   MARCA(SEL, CODIGO, NOME)          three rows for multiple selection, none marked
class LookupDatabase
{
public:
    LookupDatabase();
    r14::db::Connection& connection() { return *m_connection; }
    // SQLite's SQL, run on the handle.
    void execute(const QString& sql);

private:
    r14::test::TempDir m_dir;
    std::unique_ptr<r14::db::Connection> m_connection;
};

// Runs `steps` on `dialog` once its modal loop runs; closes it afterwards if the steps left it
// open, so a failing test never hangs.
void whenShown(QWidget* dialog, std::function<void()> steps);

// Opens the drop-down `list` with a click and presses Down and Enter in the open list, as a
// clerk picks the entry after the current one. Returns whether the list closed again.
bool pickNextEntryWithEnter(QComboBox* list);

// Answers the next message box with OK, recording its text.
void answerMessageBox(QString* text);

} // namespace r14::lookup::test
