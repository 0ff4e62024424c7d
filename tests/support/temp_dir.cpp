/*
 * Creates the uniquely named folder, failing the running test if it cannot.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace r14::test {

TempDir::TempDir()
    : m_dir(QDir::tempPath() + "/r14-test-XXXXXX")
{
    EXPECT_TRUE(m_dir.isValid()) << "cannot create a temporary folder";
}

} // namespace r14::test
