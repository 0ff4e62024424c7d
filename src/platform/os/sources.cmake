# The OS seam: everything that differs between Linux and Windows, behind small functions.
# Each facility is a header with a POSIX and a Windows implementation beside it.
set(R14_OS_SOURCES
  aligned_memory.h
  code_page.h
  core_dumps.h
  descriptor_io.h
  error_text.h
  file_identity.h
  file_replacement.h
  file_rights.h file_rights.cpp
  file_size_limit.h
  font_folder.h
  interrupt_cleanup.h interrupt_registry.h
  module_hooks.h
  module_path.h module_path.cpp
  process_usage.h
  regex_jit.h
  stderr_capture.h stderr_capture.cpp
  structured_exception.h
  terminal.h
  writer_lock.h
)
if(WIN32)
  list(APPEND R14_OS_SOURCES code_page_windows.cpp descriptor_io_windows.cpp error_text_windows.cpp
                              module_path_windows.cpp process_usage_windows.cpp
                              stderr_capture_windows.cpp core_dumps_windows.cpp
                              file_identity_windows.cpp file_rights_windows.cpp
                              interrupt_cleanup_windows.cpp terminal_windows.cpp
                              writer_lock_windows.cpp module_hooks_windows.cpp
                              aligned_memory_windows.cpp file_replacement_windows.cpp
                              file_size_limit_windows.cpp font_folder_windows.cpp
                              regex_jit_windows.cpp structured_exception_windows.cpp
                              windows_support.h windows_support.cpp)
else()
  list(APPEND R14_OS_SOURCES code_page_posix.cpp descriptor_io_posix.cpp error_text_posix.cpp
                              module_path_posix.cpp process_usage_posix.cpp
                              stderr_capture_posix.cpp core_dumps_posix.cpp
                              file_identity_posix.cpp file_rights_posix.cpp
                              interrupt_cleanup_posix.cpp terminal_posix.cpp
                              writer_lock_posix.cpp module_hooks_posix.cpp
                              aligned_memory_posix.cpp file_replacement_posix.cpp
                              file_size_limit_posix.cpp font_folder_posix.cpp
                              regex_jit_posix.cpp structured_exception_posix.cpp)
endif()
list(TRANSFORM R14_OS_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
