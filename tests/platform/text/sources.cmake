r14_add_test(tst_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_secret_text.cpp DEPS r14_text)
