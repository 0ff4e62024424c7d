/*
 * Resolves the link /proc/self/exe to the executable's real path; without it, returns an empty
 * string.
 */
#include "platform/os/program_folder.h"

#include <QFileInfo>

namespace r14::os {

QString programFolder()
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.canonicalFilePath()).absolutePath() : QString();
}

} // namespace r14::os
