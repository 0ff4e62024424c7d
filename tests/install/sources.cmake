# The installed tree as IT and host authors get it: `cmake --install` of this build into a
# scratch root (or, with R14_INSTALLED_ROOT, a tree unpacked from the Debian packages).
if(NOT WIN32)
  r14_add_test(tst_install
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_install.cpp
    DEPS r14_hostdb r14_version)
  # A host linking an instrumented library is instrumented the same way, or the sanitizer's
  # run-time refuses to start.
  if(R14_SANITIZE)
    set(_r14_host_flags "-fsanitize=address,undefined")
  endif()
  target_compile_definitions(tst_install PRIVATE
    R14_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    R14_BUILD_DIR="${CMAKE_BINARY_DIR}"
    R14_CMAKE_COMMAND="${CMAKE_COMMAND}"
    R14_CXX_COMPILER="${CMAKE_CXX_COMPILER}"
    R14_HOST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/host"
    R14_HOST_CXX_FLAGS="${_r14_host_flags}"
    R14_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}"
    R14_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
    R14_INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}"
    R14_INSTALL_INCLUDEDIR="${CMAKE_INSTALL_INCLUDEDIR}"
    R14_INSTALL_MANDIR="${CMAKE_INSTALL_MANDIR}")
  add_dependencies(tst_install r14 r14quartos r14_man)
endif()
