#pragma once
// Files as another user of the machine leaves them: owned by "nobody". Giving a file away
// takes the rights of the system's administrator, which the tests have on the project's
// machines; elsewhere a test that needs it skips.

#include <QString>

namespace r14::test {

// Whether this process may give files to another user.
bool canPlantAsAnotherUser();

// Makes "nobody" the owner of `path` (of a link itself, not of what it names); false when the
// system refuses.
bool giveToAnotherUser(const QString& path);

} // namespace r14::test
