# Files of this folder that go into r14_app.
set(_here
  library_error.h
  daily_log.h
  daily_log.cpp
  date_format.h
  date_format.cpp
  locale_encoding.h
  locale_encoding.cpp
  text_routines.h
  text_routines.cpp
  global_library.h
  global_library.cpp
  shared_routines.h
  shared_routines.cpp
)
list(TRANSFORM _here PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND R14_APP_SOURCES ${_here})
