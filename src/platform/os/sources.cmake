# The OS seam: everything that differs between Linux and Windows, behind small functions.
# Each facility is a header with a POSIX and a Windows implementation beside it.
set(R14_OS_SOURCES
  module_path.h
  stderr_capture.h
)
if(WIN32)
  list(APPEND R14_OS_SOURCES module_path_windows.cpp stderr_capture_windows.cpp)
else()
  list(APPEND R14_OS_SOURCES module_path_posix.cpp stderr_capture_posix.cpp)
endif()
list(TRANSFORM R14_OS_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
