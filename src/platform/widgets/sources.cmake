# Files of this folder that go into r14_app.
set(_here
  beep.h
  beep.cpp
)
list(TRANSFORM _here PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND R14_APP_SOURCES ${_here})
