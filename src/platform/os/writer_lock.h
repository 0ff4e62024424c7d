#pragma once
// Telling a temporary file that a writer is still filling from one a killed writer left
// behind. A writer holds a lock on its temporary file for as long as it has the file open;
// the system drops the lock with the process however it ends (SIGKILL too), so a later
// writer that can take the lock knows no one is writing there any more.

#include <QString>

namespace r14::os {

// Marks the open file `fd` as being written by this process. False when the file system
// keeps no such locks (the file is then never taken for abandoned by another writer's
// clean-up either, which takes the same lock).
bool holdWriterLock(int fd);

// Removes `path` when it was abandoned: a regular file (not a link) of this user, last
// changed before this process started, that no writer holds. True when it was removed.
bool removeIfAbandoned(const QString& path);

} // namespace r14::os
