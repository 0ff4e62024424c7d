# Column-to-JSON field map.
set(R14_JSON_SOURCES
  json_field_map.h json_field_map.cpp
)
list(TRANSFORM R14_JSON_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
