r14_add_test(tst_forms
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/form_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/tst_num_edit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_error_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_global_form7.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_print_form7.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_preview7.cpp
  DEPS r14_forms)
