# Embedded host database: schema, stored objects, demo-data generator.
set(R14_HOSTDB_SOURCES
)
list(TRANSFORM R14_HOSTDB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
