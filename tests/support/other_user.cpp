#include "support/other_user.h"

#include <QFile>

#include <unistd.h>

namespace r14::test {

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

} // namespace r14::test
