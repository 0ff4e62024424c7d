# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which Qt's
# threads and std::thread need). The Windows dependencies come from scripts/install-win64-deps;
# its prefix is R14_WIN64_PREFIX (a cache variable or the environment variable of that name).
# The same file builds those dependencies and the project.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(R14_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${R14_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${R14_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${R14_MINGW}-windres)
set(CMAKE_AR ${R14_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${R14_MINGW}-ranlib CACHE FILEPATH "")

if(NOT R14_WIN64_PREFIX AND DEFINED ENV{R14_WIN64_PREFIX})
  set(R14_WIN64_PREFIX $ENV{R14_WIN64_PREFIX})
endif()
set(R14_WIN64_PREFIX "${R14_WIN64_PREFIX}" CACHE PATH "Prefix of the Windows dependencies")
# try_compile projects see the cache variable only when it is forwarded.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES R14_WIN64_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${R14_MINGW} ${R14_WIN64_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's code generators (moc, uic, rcc) run here: Debian's own Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# pkg-config must see the Windows libraries' .pc files and none of the system's.
if(R14_WIN64_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${R14_WIN64_PREFIX}/lib/pkgconfig:/usr/${R14_MINGW}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Test programs run under Wine; scripts/test --windows sets WINEPATH for the DLLs they load.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
