r14_add_test(tst_report
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_report.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_report_output.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_report_viewer.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_page_memory.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_page_store.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_page_look.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_decimal_sum.cpp
          ${CMAKE_CURRENT_LIST_DIR}/report_test_support.h
  DEPS r14_report)
