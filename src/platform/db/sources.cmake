# Data-access layer: connections, statements, in-memory datasets, Oracle dialect on SQLite.
set(R14_DB_SOURCES
  db_error.h db_error.cpp
  field_type.h field_type.cpp
  connection_params.h connection_params.cpp
  connection.h connection.cpp
  query.h query.cpp
  role.h role.cpp
  sql_trace.h sql_trace.cpp
  value_convert.h value_convert.cpp
  value_order.h value_order.cpp
  sql_lexer.h sql_lexer.cpp
  sql_level_walk.h
  oracle_translator.h oracle_translator.cpp
  ordered_joins.h ordered_joins.cpp
  oracle_format.h oracle_format.cpp
  oracle_date_text.h oracle_date_text.cpp
  oracle_functions.h oracle_functions.cpp
  sqlite_glue.h sqlite_glue.cpp
  sqlite_rows.h sqlite_rows.cpp
  counting_sort.h
  block_array.h
  mem_column.h mem_column.cpp
  column_appender.h column_appender.cpp
  mem_dataset.h mem_dataset.cpp
  mem_dataset_model.h mem_dataset_model.cpp
  sql_union.h sql_union.cpp
  distinct_rows.h distinct_rows.cpp
  read_hold.h read_hold.cpp
  background_query.h background_query.cpp
  parted_read.h parted_read.cpp
  statement_watch.h statement_watch.cpp
  while_waiting.h while_waiting.cpp
)
list(TRANSFORM R14_DB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

