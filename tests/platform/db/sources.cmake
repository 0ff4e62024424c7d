r14_add_test(tst_db
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/db_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/db_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_dialect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_params.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_dataset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_sqlite_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_sql_trace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_sql_union.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_distinct_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_read_hold.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_background_query.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_parted_read.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_while_waiting.cpp
  DEPS r14_db SQLite::SQLite3)
