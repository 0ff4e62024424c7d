r14_add_test(tst_forms
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_num_edit.cpp
  DEPS r14_app)
