#pragma once
// Qt's regular expressions compile to machine code (PCRE2's JIT), which keeps a stack of its
// own in each thread that needed a larger one. On Windows the clean-up of that stack when a
// thread that is not a QThread ends (the std::thread workers of the queries, the column
// reader, the compression) crashed the process now and then, freeing memory no longer its
// own. A program turns the JIT off there before its first expression; the expressions are
// matched by PCRE2's interpreter instead, with the same results. Only a program calls this:
// the variable is the process's, and a library leaves its host's to the host.

namespace r14::os {

void disableUnsafeRegexJit();

} // namespace r14::os
