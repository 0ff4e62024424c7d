r14_add_test(tst_host_parts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_text.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_deployment_settings.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_exibir_relatorio.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_library.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_host_error.cpp
  DEPS r14_host r14_sessionfixture)
target_compile_definitions(tst_host_parts PRIVATE R14_README="${PROJECT_SOURCE_DIR}/README.md")

# The shared library through dlopen, as a host loads it. No application object of its own:
# the library must create one, except where a test plays a host that already has one.
r14_add_test(tst_host OWN_MAIN
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_host.cpp
  DEPS r14_demodb Qt6::Widgets Qt6::Sql)
target_compile_definitions(tst_host PRIVATE R14_SO_PATH="$<TARGET_FILE:r14quartos>")
add_dependencies(tst_host r14quartos)

# Host programs as a host author builds them: Qt Widgets and the loader, no Qt SQL, so the
# library alone brings Qt SQL into the process (as it does into a real host). On Windows the
# program loads r14quartos.dll by its bare name, from the program's own folder, as a host
# deployed beside the library does.
if(WIN32)
  add_executable(r14_host_program ${CMAKE_CURRENT_LIST_DIR}/host_program.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/host_loader_windows.cpp)
  target_link_libraries(r14_host_program PRIVATE psapi)
  target_compile_definitions(r14_host_program PRIVATE R14_SO_PATH="$<TARGET_FILE_NAME:r14quartos>")
  set(r14_host_program_path "$<TARGET_FILE_NAME:r14_host_program>")
else()
  add_executable(r14_host_program ${CMAKE_CURRENT_LIST_DIR}/host_program.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/host_loader_posix.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/own_memory.h ${CMAKE_CURRENT_LIST_DIR}/own_memory.cpp)
  target_link_libraries(r14_host_program PRIVATE ${CMAKE_DL_LIBS})
  target_compile_definitions(r14_host_program PRIVATE R14_SO_PATH="$<TARGET_FILE:r14quartos>")
  set(r14_host_program_path "$<TARGET_FILE:r14_host_program>")
endif()
# It uses SQLite itself too, as a host may, to see that the library leaves SQLite's settings
# alone; the library's public header gives it the structured exception's code.
target_link_libraries(r14_host_program PRIVATE Qt6::Widgets SQLite::SQLite3)
target_include_directories(r14_host_program PRIVATE ${PROJECT_SOURCE_DIR}/src)
add_dependencies(r14_host_program r14quartos)

# Preloaded into a host program to count the freed blocks that still held a password.
if(NOT WIN32)
  add_library(r14_freed_check MODULE ${CMAKE_CURRENT_LIST_DIR}/freed_check.cpp)
  target_link_libraries(r14_freed_check PRIVATE ${CMAKE_DL_LIBS})
endif()

r14_add_test(tst_host_programs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_host_programs.cpp
  DEPS r14_hostfixture r14_demodb)
target_compile_definitions(tst_host_programs PRIVATE R14_HOST_PROGRAM="${r14_host_program_path}"
                                                     R14_SO_PATH="$<TARGET_FILE:r14quartos>")
add_dependencies(tst_host_programs r14_host_program)
if(NOT WIN32)
  target_compile_definitions(tst_host_programs PRIVATE R14_FREED_CHECK="$<TARGET_FILE:r14_freed_check>")
  add_dependencies(tst_host_programs r14_freed_check)
endif()

if(WIN32)
  # The deployment folder a Windows host gets (cmake/windows_deployment.cmake), with the host
  # program beside the library, for the test that runs it from there alone.
  set(r14_deployed_host ${CMAKE_BINARY_DIR}/deployed-host)
  add_custom_target(r14_deployed_host ALL
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${r14_deployed_host}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:r14_host_program> ${r14_deployed_host}
    COMMENT "Deployment folder for the host program test"
    VERBATIM)
  add_dependencies(r14_deployed_host r14quartos r14 r14_host_program)
  add_dependencies(tst_host_programs r14_deployed_host)
endif()
