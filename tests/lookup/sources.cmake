r14_add_test(tst_lookup
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_lookup_sql.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lookup_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/lookup_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_pesquisa_global7.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_pesquisa_global7report.cpp
  DEPS r14_lookup)
