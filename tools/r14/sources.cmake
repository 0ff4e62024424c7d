# The r14 command-line program: its commands as a library (the tests and benchmarks call
# them too), and main.cpp.
set(R14_TOOL_SOURCES
  command_line.h command_line.cpp
  demo_db_command.h demo_db_command.cpp
  gui_commands.h gui_commands.cpp
  credentials.h credentials.cpp
  report_options.h report_options.cpp
  relative_dates.h relative_dates.cpp
  output_pattern.h output_pattern.cpp
  host_settings_file.h host_settings_file.cpp
  csv_writer.h csv_writer.cpp
  connected_library.h connected_library.cpp
  report_command.h report_command.cpp
  window_command.h window_command.cpp
  report_pdf.h report_pdf.cpp
  progress_line.h progress_line.cpp
  runtime_dir.h runtime_dir.cpp
)
list(TRANSFORM R14_TOOL_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
set(R14_TOOL_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
