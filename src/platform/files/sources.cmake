# Output files written whole or not at all, and checked writes to a descriptor.
set(R14_FILES_SOURCES
  file_error.h file_error.cpp
  descriptor_writer.h descriptor_writer.cpp
  replacing_file.h replacing_file.cpp
  user_settings.h
)
list(TRANSFORM R14_FILES_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
