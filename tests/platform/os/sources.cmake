r14_add_test(tst_os
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_module_hooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_aligned_memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_file_rights.cpp
  DEPS r14_os)
