r14_add_test(tst_lookup
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_lookup_sql.cpp
  DEPS r14_app)
