r14_add_test(tst_sheet SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_xlsx_workbook.cpp DEPS r14_sheet r14_files)
