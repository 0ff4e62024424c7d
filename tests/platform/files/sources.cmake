r14_add_test(tst_files
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_replacing_file.cpp
    $<$<NOT:$<PLATFORM_ID:Windows>>:${CMAKE_CURRENT_LIST_DIR}/tst_replacing_file_interrupt.cpp>
  DEPS r14_files)
