# The traced statements of representative runs, parsed with an Oracle PL/SQL grammar (npm
# antlr4ts-sql, versions pinned in package-lock.json, installed into the build tree).
# The statements are the same in the sanitizer build, so the check runs in the plain one.
if(R14_SANITIZE)
  return()
endif()
find_program(R14_NODE node)
find_program(R14_NPM npm)
if(NOT R14_NODE OR NOT R14_NPM)
  message(WARNING "node or npm missing (scripts/install-deps installs them): "
                  "the Oracle grammar check of the traced statements is left out")
  return()
endif()

set(_r14_grammar ${CMAKE_BINARY_DIR}/sqlgrammar)
add_custom_command(
  OUTPUT ${_r14_grammar}/installed.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_r14_grammar}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/package.json
          ${CMAKE_CURRENT_LIST_DIR}/package-lock.json ${_r14_grammar}
  COMMAND ${R14_NPM} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${_r14_grammar}/installed.stamp
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/package.json ${CMAKE_CURRENT_LIST_DIR}/package-lock.json
  WORKING_DIRECTORY ${_r14_grammar}
  COMMENT "Installing the Oracle SQL grammar from npm"
  VERBATIM)
add_custom_target(r14_sql_grammar DEPENDS ${_r14_grammar}/installed.stamp)

r14_add_test(tst_oracle_sql
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_oracle_sql.cpp
  DEPS r14_hostdb
  TIMEOUT 1200)
target_compile_definitions(tst_oracle_sql PRIVATE
  R14_BIN="$<TARGET_FILE:r14>"
  R14_LOOKUP_SUITE="$<TARGET_FILE:tst_lookup>"
  R14_SESSION_SUITE="$<TARGET_FILE:tst_session>"
  R14_NODE="${R14_NODE}"
  R14_GRAMMAR_MODULES="${_r14_grammar}/node_modules"
  R14_PARSE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/parse_statements.js")
add_dependencies(tst_oracle_sql r14 tst_lookup tst_session r14_sql_grammar)
