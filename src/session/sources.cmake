# Session module and the shared database routines.
set(R14_SESSION_SOURCES
  library_error.h
  daily_log.h daily_log.cpp
  date_format.h date_format.cpp
  locale_encoding.h locale_encoding.cpp
  text_routines.h text_routines.cpp
  global_library.h global_library.cpp
  shared_routines.h shared_routines.cpp
)
list(TRANSFORM R14_SESSION_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
