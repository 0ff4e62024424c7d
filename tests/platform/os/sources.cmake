set(_r14_os_tests
  ${CMAKE_CURRENT_LIST_DIR}/tst_module_hooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tst_aligned_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tst_file_rights.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tst_file_replacement.cpp)
if(NOT WIN32)
  # Tells standard error's swap by its inode, which Windows does not give.
  list(APPEND _r14_os_tests ${CMAKE_CURRENT_LIST_DIR}/tst_stderr_capture.cpp)
endif()
r14_add_test(tst_os SOURCES ${_r14_os_tests} DEPS r14_os)
