# The r14 command-line program.
set(R14_TOOL_SOURCES
  main.cpp
  demo_db_command.h demo_db_command.cpp
  gui_commands.h gui_commands.cpp
  report_options.h report_options.cpp
  csv_writer.h csv_writer.cpp
  embedded_session.h embedded_session.cpp
  report_command.h report_command.cpp
  window_command.h window_command.cpp
)
list(TRANSFORM R14_TOOL_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
