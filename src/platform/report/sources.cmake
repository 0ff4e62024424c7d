# Banded report engine, viewer widget and output devices.
set(R14_REPORT_SOURCES
  units.h
  data_pipeline.h data_pipeline.cpp
  field_text_cache.h field_text_cache.cpp
  mem_dataset_pipeline.h mem_dataset_pipeline.cpp
  display_format.h display_format.cpp
  element.h element.cpp
  band.h band.cpp
  report.h report.cpp
  template_loader.h template_loader.cpp
  display_list.h
  page_memory.h page_memory.cpp
  font_table.h font_table.cpp
  decimal_sum.h decimal_sum.cpp
  calc_set.h calc_set.cpp
  page_rules.h page_rules.cpp
  paginator.h paginator.cpp
  page_store.h page_store.cpp
  report_document.h report_document.cpp
  page_painter.h page_painter.cpp
  background_deflate.h background_deflate.cpp
  font_subset.h font_subset.cpp
  pdf_writer.h pdf_writer.cpp
  report_output.h report_output.cpp
  page_text_index.h page_text_index.cpp
  print_setup_memory.h print_setup_memory.cpp
  report_viewer.h report_viewer.cpp
)
list(TRANSFORM R14_REPORT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
