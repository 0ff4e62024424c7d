#pragma once
// A write past the process's file-size limit (ulimit -f) fails with "File too large" instead
// of the system ending the program without a word: the output file is then left as it was.
// Only a program calls this: a library leaves its host's signals alone.

namespace r14::os {

void failWritesPastFileSizeLimit();

} // namespace r14::os
