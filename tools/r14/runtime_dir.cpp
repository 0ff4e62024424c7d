#include "runtime_dir.h"

#include <QDir>
#include <QFile>

namespace r14::tool {

PrivateRuntimeDir::PrivateRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/r14-runtime-XXXXXX"));
    // QTemporaryDir creates the folder for its owner only, which is what Qt checks for.
    if (!dir->isValid()
        || !QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir->path()));
    m_removedOnInterrupt = std::make_unique<r14::os::RemovedOnInterrupt>(dir->path());
    m_dir = std::move(dir);
}

PrivateRuntimeDir::~PrivateRuntimeDir()
{
    if (m_dir)
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace r14::tool
