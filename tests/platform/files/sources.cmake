r14_add_test(tst_files
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_replacing_file.cpp
  DEPS r14_files)
