# Target helpers shared by every folder's sources.cmake.

# Precompiled headers: the Qt modules every target of that kind includes anyway. A library
# names its own list (PCH), since a layer that links Qt Core alone cannot precompile QtWidgets.
set(R14_PCH_HEADERS <QtCore> <QtGui> <QtWidgets> <QtSql>)

# A static library of ours. While a folder is still empty it is an interface target, so the
# targets that depend on it configure either way.
function(r14_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PCH" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH ${R14_PCH_HEADERS})
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The shared library a host loads. Everything of ours is linked in whole and hidden; the
# version script leaves exactly the host entry points visible.
function(r14_add_host_library name entry)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${entry})
    return()
  endif()
  add_library(${name} SHARED ${entry})
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,r14_app>" r14_hostdb)
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/src/host/exports.map -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/host/exports.map)
endfunction()

function(r14_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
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
  if(NOT ARG_SOURCES)
    return()
  endif()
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
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;R14_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               TIMEOUT ${ARG_TIMEOUT}
               LABELS ${name})
endfunction()

function(r14_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
