/*
 * Hands names and arguments back unchanged, as they need no translation here.
 */
#include "support/build_machine_tool.h"

namespace r14::test {

QString buildMachineProgram(const QString& name)
{
    return name;
}

QStringList buildMachineArguments(const QStringList& args)
{
    return args;
}

} // namespace r14::test
