# Texts as every output of the report can hold them.
set(R14_TEXT_SOURCES
  unwritable_chars.h unwritable_chars.cpp
)
list(TRANSFORM R14_TEXT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
