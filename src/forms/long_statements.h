#pragma once
// Statements that may run long, under a LongWork: while they run the window paints and the
// progress window comes as for any long work, and "Cancelar" stops the running statement and
// ends the command silently, nothing read shown (a file being written unwinds unfinished).
//
//     LongWork work(this, QStringLiteral("Lendo os dados do relatório..."));
//     runLongStatements(work, connection, [&] { outcome = run.execute(filter); });

#include <functional>

namespace r14::db {
class Connection;
}

namespace r14::forms {

class LongWork;

void runLongStatements(LongWork& work, r14::db::Connection& connection,
                       const std::function<void()>& statements);

} // namespace r14::forms
