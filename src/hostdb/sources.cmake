# Embedded host database: schema and stored objects (what the shipped library needs to log on
# to an embedded database), then the demo-data generator (the r14 program, tests, benchmarks).
set(R14_HOSTDB_SOURCES
  hostdb.qrc
  host_schema.sql
  host_schema.h host_schema.cpp
  sqlite_util.h sqlite_util.cpp
  password_hash.h password_hash.cpp
  destination_table.h destination_table.cpp
  host_objects.h host_objects.cpp
  host_connection.h host_connection.cpp
  demo_database.h
)
list(TRANSFORM R14_HOSTDB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

set(R14_DEMODB_SOURCES
  demo_random.h
  demo_master_data.h demo_master_data.cpp
  demo_generator.cpp demo_summary.cpp
)
list(TRANSFORM R14_DEMODB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
