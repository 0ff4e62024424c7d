#pragma once
// Qt's regular expressions compile to machine code (PCRE2's JIT), and Qt keeps the JIT's
// stack per thread, freed when the thread ends. In the Win64 build r14.exe died now and then
// (about one run in three) with an access violation in pcre2_jit_stack_free_16, on a thread
// cleaning up after the worker std::threads (queries, column reader, compression) had ended;
// with the JIT off, never. PCRE2's interpreter matches the same. A program turns the JIT off
// before its first expression; only a program calls this: the variable is the process's, and
// a library leaves its host's to the host.

namespace r14::os {

void disableUnsafeRegexJit();

} // namespace r14::os
