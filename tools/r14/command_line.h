#pragma once
// The words of the command line as text, and the file names among them.
//
// Arguments come in the locale's encoding. One whose bytes are not valid in it would become
// other characters (U+FFFD), and a file name another file's name: it is refused. Qt hands
// file names to the system in UTF-8 whatever the locale, so a file name must also be UTF-8
// (under a Latin-1 locale, "relat\xf3rio.pdf" would otherwise be written as "relatório.pdf"
// in UTF-8, a file of another name): refused too, never written elsewhere than asked.

#include <QString>
#include <QStringList>

namespace r14::tool {

// argv[first] onwards, decoded from the locale's encoding; throws UsageError, which counts
// the arguments as the shell does ($1 is argv[1]).
QStringList decodedArguments(int argc, char** argv, int first);

// The file that the argument `value` of `option` names, as Qt passes it to the system;
// throws UsageError when its bytes are not UTF-8.
QString fileNameArgument(const QString& option, const QString& value);

} // namespace r14::tool
