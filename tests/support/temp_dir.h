#pragma once
// A scratch folder that exists for one test and is removed with everything in it afterwards.

#include <QString>
#include <QDir>
#include <QTemporaryDir>

namespace r14::test {

class TempDir
{
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace r14::test
