# What `cmake --install` puts on a Linux machine, in the folders GNUInstallDirs gives the prefix
# (with /usr on Debian: the library in the multiarch folder, where the loader finds it without
# a search path of its own):
#   bin/r14, share/man/man1/r14.1                              component r14
#   lib/<arch>/libr14quartos.so.MAJOR.MINOR and its SONAME link   component runtime
#   include/r14quartos.h, lib/<arch>/libr14quartos.so,
#   lib/<arch>/cmake/r14quartos/, lib/<arch>/pkgconfig/r14quartos.pc  component dev
# The Portuguese texts of Qt's own dialogs come from the system's Qt translations
# (QLibraryInfo's folder), which the library reads in place; the library has no others.
# Windows deploys beside the program instead (cmake/windows_deployment.cmake).
if(WIN32)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(R14_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/r14quartos)

# `r14 window` loads the library as a host does; installed, the library is not beside the
# program but in the library folder, reached from the program's own folder so that a tree
# unpacked anywhere (a scratch root, another prefix) finds its own copy.
file(RELATIVE_PATH R14_LIBDIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/tools/r14/window_command.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "R14_INSTALLED_LIBRARY=\"${R14_LIBDIR_FROM_BINDIR}/$<TARGET_SONAME_FILE_NAME:r14quartos>\"")

# Qt's standard project set-up gives programs and libraries a search path of their own
# ($ORIGIN); installed, both are found in the system's folders, and Debian refuses such a path.
set_target_properties(r14 r14quartos PROPERTIES INSTALL_RPATH "")

# The host's header is part of the exported target, so find_package users get it with the link.
install(TARGETS r14quartos EXPORT r14quartosTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/host/r14quartos.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

install(EXPORT r14quartosTargets NAMESPACE r14quartos:: DESTINATION ${R14_CMAKE_PACKAGE_DIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/r14quartosConfig.cmake.in
  ${CMAKE_BINARY_DIR}/install/r14quartosConfig.cmake INSTALL_DESTINATION ${R14_CMAKE_PACKAGE_DIR})
# A new major version is a new SONAME: hosts built for another one do not match.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/r14quartosConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/r14quartosConfig.cmake
              ${CMAKE_BINARY_DIR}/install/r14quartosConfigVersion.cmake
        DESTINATION ${R14_CMAKE_PACKAGE_DIR} COMPONENT dev)

# pkg-config reads its folders relative to ${prefix}, so a sysroot or a moved tree works.
file(RELATIVE_PATH R14_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH R14_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/r14quartos.pc.in ${CMAKE_BINARY_DIR}/install/r14quartos.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/r14quartos.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT dev)

install(TARGETS r14 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT r14)

# The manual page is written in scdoc and built with the program; its options are checked
# against the program's --help by the tests.
find_program(R14_SCDOC scdoc REQUIRED)
set(R14_MAN_SOURCE ${PROJECT_SOURCE_DIR}/tools/r14/r14.1.scd)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/r14.1
  COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${R14_SCDOC} ${R14_MAN_SOURCE} ${CMAKE_BINARY_DIR}/r14.1
  DEPENDS ${R14_MAN_SOURCE} VERBATIM)
add_custom_target(r14_man ALL DEPENDS ${CMAKE_BINARY_DIR}/r14.1)
install(FILES ${CMAKE_BINARY_DIR}/r14.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT r14)
