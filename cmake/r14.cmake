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
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden
                                         -ffunction-sections -fdata-sections)
  target_precompile_headers(${name} PRIVATE ${ARG_PCH})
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
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${ARG_EXPORTS} -Wl,--no-undefined -Wl,--gc-sections)
  set_target_properties(${name} PROPERTIES LINK_DEPENDS ${ARG_EXPORTS})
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
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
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
