# Texts as every output of the report can hold them, and secrets overwritten once done with.
set(R14_TEXT_SOURCES
  unwritable_chars.h unwritable_chars.cpp
  secret_text.h secret_text.cpp
)
list(TRANSFORM R14_TEXT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
