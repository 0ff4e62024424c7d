# Spreadsheet files (XLSX) through libxlsxwriter, written whole or not at all.
set(R14_SHEET_SOURCES
  xlsx_workbook.h xlsx_workbook.cpp
  cell_text.h cell_text.cpp
  column_widths.h column_widths.cpp
  sheet_writer_thread.h sheet_writer_thread.cpp
)
list(TRANSFORM R14_SHEET_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
