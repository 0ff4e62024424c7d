# Data-access layer: connections, statements, in-memory datasets, Oracle dialect on SQLite.
set(R14_DB_SOURCES
)
list(TRANSFORM R14_DB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
