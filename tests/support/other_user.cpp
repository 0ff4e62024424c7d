#include "support/other_user.h"

#include <QFile>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace r14::test {

#ifndef Q_OS_WIN

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

} // namespace

bool canPlantAsAnotherUser()
{
    return ::geteuid() == 0;
}

bool giveToAnotherUser(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), kNobody, kNoGroup) == 0;
}

#else

// Giving a file away on Windows takes the right to restore files, which tests do not hold:
// the tests that need it skip there.
bool canPlantAsAnotherUser()
{
    return false;
}

bool giveToAnotherUser(const QString&)
{
    return false;
}

#endif

} // namespace r14::test
