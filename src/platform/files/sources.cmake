# Output files written whole or not at all, checked writes to a descriptor, and bounded reads
# of small input files.
set(R14_FILES_SOURCES
  file_error.h file_error.cpp
  descriptor_writer.h descriptor_writer.cpp
  replacing_file.h replacing_file.cpp
  bounded_read.h bounded_read.cpp
  user_settings.h
)
list(TRANSFORM R14_FILES_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
