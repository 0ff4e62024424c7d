# Banded report engine, viewer widget and output devices.
set(R14_REPORT_SOURCES
)
list(TRANSFORM R14_REPORT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
