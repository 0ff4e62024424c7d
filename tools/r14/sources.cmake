# The r14 command-line program.
set(R14_TOOL_SOURCES
  main.cpp
  demo_db_command.h demo_db_command.cpp
)
list(TRANSFORM R14_TOOL_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
