r14_add_test(tst_host_parts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_text.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_deployment_settings.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_exibir_relatorio.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_library.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_host_error.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../session/demo_session_module.h
          ${CMAKE_CURRENT_LIST_DIR}/../session/demo_session_module.cpp
  DEPS r14_host r14_demodb)
target_compile_definitions(tst_host_parts PRIVATE R14_README="${PROJECT_SOURCE_DIR}/README.md")

# The shared library through dlopen, as a host loads it. No application object of its own:
# the library must create one, except where a test plays a host that already has one.
r14_add_test(tst_host OWN_MAIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_host.cpp
  DEPS r14_demodb Qt6::Widgets Qt6::Sql)
target_compile_definitions(tst_host PRIVATE R14_SO_PATH="$<TARGET_FILE:r14quartos>")
add_dependencies(tst_host r14quartos)

# Host programs as a host author builds them: Qt Widgets and the loader, no Qt SQL, so the
# library alone brings Qt SQL into the process (as it does into a real host).
add_executable(r14_host_program ${CMAKE_CURRENT_LIST_DIR}/host_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/own_memory.h ${CMAKE_CURRENT_LIST_DIR}/own_memory.cpp)
# It uses SQLite itself too, as a host may, to see that the library leaves SQLite's settings alone.
target_link_libraries(r14_host_program PRIVATE Qt6::Widgets SQLite::SQLite3 ${CMAKE_DL_LIBS})
target_compile_definitions(r14_host_program PRIVATE R14_SO_PATH="$<TARGET_FILE:r14quartos>")
add_dependencies(r14_host_program r14quartos)

# Preloaded into a host program to count the freed blocks that still held a password.
add_library(r14_freed_check MODULE ${CMAKE_CURRENT_LIST_DIR}/freed_check.cpp)
target_link_libraries(r14_freed_check PRIVATE ${CMAKE_DL_LIBS})

r14_add_test(tst_host_programs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_host_programs.cpp
  DEPS r14_hostfixture r14_demodb)
target_compile_definitions(tst_host_programs PRIVATE R14_HOST_PROGRAM="$<TARGET_FILE:r14_host_program>"
                                                     R14_SO_PATH="$<TARGET_FILE:r14quartos>"
                                                     R14_FREED_CHECK="$<TARGET_FILE:r14_freed_check>")
add_dependencies(tst_host_programs r14_host_program r14_freed_check)
