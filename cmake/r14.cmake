# Target helpers shared by every folder's sources.cmake. Each fails the configure step when
# it is given no sources (an empty or misspelt variable), so no target goes missing silently.

# Precompiled headers: the Qt modules every target of that kind includes anyway. A library
# names its own list (PCH), since a layer that links Qt Core alone cannot precompile QtWidgets.
set(R14_PCH_HEADERS <QtCore> <QtGui> <QtWidgets> <QtSql>)

function(r14_require_sources name sources)
  if(NOT sources)
    message(FATAL_ERROR "${name}: no SOURCES (is the list variable spelt as its sources.cmake sets it?)")
  endif()
endfunction()

# A static library of ours. DIRS are the folders under src/ that it owns: their headers are
# included as "<folder>/<file>.h" by the library and by what links it, and by nothing else.
# Each library gets an include root of its own that holds only its folders (links to them), so
# a source sees the headers of its own library and of the libraries it links: an include that
# points up the layers does not compile. Sections are per function, so that a shared library
# built on these keeps only what it calls.
function(r14_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;SOURCES;DEPS;PCH" ${ARGN})
  r14_require_sources(${name} "${ARG_SOURCES}")
  if(NOT ARG_PCH)
    set(ARG_PCH ${R14_PCH_HEADERS})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_DIRS)
    set(root ${CMAKE_BINARY_DIR}/layers/${name})
    foreach(dir IN LISTS ARG_DIRS)
      if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${dir})
        message(FATAL_ERROR "${name}: no folder src/${dir}")
      endif()
      get_filename_component(parent ${root}/${dir} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
    endforeach()
    target_include_directories(${name} PUBLIC ${root})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  r14_hide_symbols(${name})
  target_compile_options(${name} PRIVATE -ffunction-sections -fdata-sections)
  target_precompile_headers(${name} PRIVATE ${ARG_PCH})
endfunction()

# ELF exports every symbol unless told otherwise; a Windows DLL exports only what it names (the
# .def file of r14_add_host_library), and GCC warns there about visibility attributes it ignores.
function(r14_hide_symbols name)
  if(NOT WIN32)
    target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  endif()
endfunction()

# The names between "global:" and "local:" of a GNU version script: the one list of exports
# from which the Windows .def file is made.
function(r14_version_script_names script out)
  file(READ ${script} text)
  string(REGEX MATCH "global:([^:]*)local:" block "${text}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*;" names "${CMAKE_MATCH_1}")
  list(TRANSFORM names REPLACE ";$" "")
  if(NOT names)
    message(FATAL_ERROR "no exported names in '${script}'")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The shared library a host loads, from its entry points (SOURCES) and the libraries under
# them (DEPS). Only what the entry points reach is linked in; the version script EXPORTS
# leaves exactly the host entry points visible.
function(r14_add_host_library name)
  cmake_parse_arguments(ARG "" "EXPORTS" "SOURCES;DEPS" ${ARGN})
  r14_require_sources(${name} "${ARG_SOURCES}")
  if(NOT EXISTS "${ARG_EXPORTS}")
    message(FATAL_ERROR "${name}: no version script '${ARG_EXPORTS}'")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_EXPORTS})
  if(WIN32)
    # The same names in a module-definition file: undecorated, as C linkage on Win64 has them.
    r14_version_script_names(${ARG_EXPORTS} names)
    list(JOIN names "\n  " lines)
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
    file(CONFIGURE OUTPUT ${def} CONTENT "EXPORTS\n  ${lines}\n")
    add_library(${name} SHARED ${ARG_SOURCES} ${def})
    # Hosts load r14quartos.dll, not the lib-prefixed name mingw would give it.
    set_target_properties(${name} PROPERTIES PREFIX "")
    target_link_options(${name} PRIVATE -Wl,--gc-sections)
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${ARG_EXPORTS} -Wl,--no-undefined -Wl,--gc-sections)
    # The project's version as the file's and its SONAME's (libNAME.so.MAJOR): a host or IT
    # reads it off the installed file.
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${ARG_EXPORTS}
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  r14_hide_symbols(${name})
endfunction()

function(r14_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  r14_require_sources(${name} "${ARG_SOURCES}")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${R14_PCH_HEADERS})
endfunction()

# A GoogleTest executable run by CTest. Tests run under Qt's offscreen platform with the
# pt_BR locale (see tests/support/test_main.cpp) unless they bring their own main.
# No precompiled header: a test has a handful of sources, and precompiling four whole Qt
# modules for each of them cost more build time than it saved.
function(r14_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  r14_require_sources(${name} "${ARG_SOURCES}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE r14_testmain)
  endif()
  target_link_libraries(${name} PRIVATE r14_testsupport ${ARG_DEPS} GTest::gtest Qt6::Test)
  # Listing the tests runs the program; under Wine its first start also makes the Wine prefix.
  set(discovery_timeout 5)
  if(CMAKE_CROSSCOMPILING)
    set(discovery_timeout 120)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${discovery_timeout}
    # One variable a property: gtest_discover_tests splits a property's value at every ";", so
    # of a list of variables in ENVIRONMENT only the first would reach the tests.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8"
               TIMEOUT ${ARG_TIMEOUT}
               LABELS ${name})
endfunction()

function(r14_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  r14_require_sources(${name} "${ARG_SOURCES}")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# A Windows version resource (VERSIONINFO) in the target's file, from the project's VERSION:
# `type` is VFT_DLL or VFT_APP, `description` the file's description as Explorer shows it.
function(r14_add_version_resource target type description)
  set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(TRANSFORM parts REPLACE "^$" "0")
  list(JOIN parts "," R14_RC_VERSION_COMMAS)
  get_target_property(R14_RC_NAME ${target} OUTPUT_NAME)
  if(NOT R14_RC_NAME)
    set(R14_RC_NAME ${target})
  endif()
  get_target_property(prefix ${target} PREFIX)
  if(NOT prefix)
    set(prefix "")
  endif()
  if(type STREQUAL "VFT_DLL")
    set(R14_RC_FILE "${prefix}${R14_RC_NAME}.dll")
  else()
    set(R14_RC_FILE "${R14_RC_NAME}.exe")
  endif()
  set(R14_RC_FILETYPE ${type})
  set(R14_RC_DESCRIPTION "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/generated/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
