# Embedded host database: schema, stored objects, demo-data generator.
set(R14_HOSTDB_SOURCES
  hostdb.qrc
  host_schema.sql
  host_schema.h host_schema.cpp
  sqlite_util.h sqlite_util.cpp
  password_hash.h password_hash.cpp
  host_objects.h host_objects.cpp
  demo_database.h demo_random.h
  demo_master_data.h demo_master_data.cpp
  demo_generator.cpp demo_summary.cpp
  host_fixture.h host_fixture.cpp
  host_connection.h host_connection.cpp
)
list(TRANSFORM R14_HOSTDB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
