#pragma once
// The build machine's own programs that read outputs back (poppler's pdftotext, pdfinfo,
// pdffonts, pdftoppm, pdfimages, pdftohtml; node with the Oracle grammar; mkfifo). A test of the Windows build runs under
// Wine, which starts a Unix program without the caller's pipes or files and gives the caller
// no end to wait for: the tests that read their output so skip there, and say why.

#include <QtGlobal>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#define R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS()                                                        \
    GTEST_SKIP() << "reads its output back with a Unix tool of the build machine (poppler, node), " \
                    "which a Windows program under Wine cannot run"
#else
#define R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS() static_cast<void>(0)
#endif
