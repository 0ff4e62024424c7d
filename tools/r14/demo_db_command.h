#pragma once
// `r14 demo-db OUT.db [--quarters N] [--seed S] [--config-weight P|S] [--force]`: creates the
// demo host database and prints what it holds.

#include <QStringList>

#include <iosfwd>

namespace r14::tool {

// args are the words after "demo-db". Returns the process exit code: 0 done, 1 failure,
// 2 usage error. Messages go to out / err.
int runDemoDbCommand(const QStringList& args, std::ostream& out, std::ostream& err);

// One-paragraph usage text of the command.
const char* demoDbUsage();

} // namespace r14::tool
