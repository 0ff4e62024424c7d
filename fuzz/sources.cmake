# libFuzzer targets, one per parser of outside text, each linking the code it fuzzes (clang
# only; scripts/fuzz configures a build folder of their own with -DR14_FUZZ=ON). Their names
# go to fuzz_targets.txt in the build folder for the script.

function(r14_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;INCLUDES" ${ARGN})
  r14_require_sources(${name} "${ARG_SOURCES}")
  add_executable(${name} ${ARG_SOURCES})
  # The parsers that live in the upper layers are compiled in from their own sources, so a
  # target does not build the layers it does not fuzz.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_SOURCE_DIR}/src
                                             ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY R14_FUZZ_TARGETS ${name})
endfunction()

set(_fuzz ${CMAKE_CURRENT_LIST_DIR})
r14_add_fuzz_target(fuzz_sql_lexer SOURCES ${_fuzz}/sql_lexer_fuzz.cpp DEPS r14_db)
r14_add_fuzz_target(fuzz_sql_translator SOURCES ${_fuzz}/sql_translator_fuzz.cpp DEPS r14_db)
r14_add_fuzz_target(fuzz_oracle_formats SOURCES ${_fuzz}/oracle_formats_fuzz.cpp DEPS r14_db)
r14_add_fuzz_target(fuzz_oracle_functions SOURCES ${_fuzz}/oracle_functions_fuzz.cpp
  DEPS r14_db SQLite::SQLite3)
r14_add_fuzz_target(fuzz_settings_text
  SOURCES ${_fuzz}/settings_text_fuzz.cpp ${PROJECT_SOURCE_DIR}/src/host/settings_text.cpp
  DEPS r14_session)
r14_add_fuzz_target(fuzz_deployment_settings
  SOURCES ${_fuzz}/deployment_settings_fuzz.cpp ${PROJECT_SOURCE_DIR}/src/host/deployment_settings.cpp
  DEPS r14_session r14_os)
r14_add_fuzz_target(fuzz_template_loader SOURCES ${_fuzz}/template_loader_fuzz.cpp DEPS r14_report)
r14_add_fuzz_target(fuzz_num_edit
  SOURCES ${_fuzz}/num_edit_fuzz.cpp ${PROJECT_SOURCE_DIR}/src/forms/num_edit.h
          ${PROJECT_SOURCE_DIR}/src/forms/num_edit.cpp
  DEPS r14_widgets Qt6::Widgets)
r14_add_fuzz_target(fuzz_report_options
  SOURCES ${_fuzz}/report_options_fuzz.cpp ${PROJECT_SOURCE_DIR}/tools/r14/report_options.cpp
          ${PROJECT_SOURCE_DIR}/tools/r14/credentials.cpp ${PROJECT_SOURCE_DIR}/tools/r14/command_line.cpp
          ${PROJECT_SOURCE_DIR}/tools/r14/relative_dates.cpp
  INCLUDES ${PROJECT_SOURCE_DIR}/tools/r14
  DEPS r14_session r14_files)

get_property(_r14_fuzz_targets GLOBAL PROPERTY R14_FUZZ_TARGETS)
list(JOIN _r14_fuzz_targets "\n" _r14_fuzz_list)
file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${_r14_fuzz_list}\n")
