# The shipping-quarters report: its data (queries kept as .sql resources), its run, its
# layout (template, column and legend arrangement, band handlers), its spreadsheet export and
# its window (the form, the numeric filter edit and the lookup statements).
set(R14_SHIPPING_SOURCES
  shipping_quarters_sql.qrc
  shipping_quarters_filter.h
  report_caption.h
  shipping_quarters_error.h
  shipping_quarters_columns.h shipping_quarters_columns.cpp
  shipping_quarters_data.h shipping_quarters_data.cpp
  filter_captions.h filter_captions.cpp
  shipping_quarters_run.h shipping_quarters_run.cpp
  layout/shipping_quarters_layout.qrc
  layout/column_arrangement.h layout/column_arrangement.cpp
  layout/band_handlers.h layout/band_handlers.cpp
  layout/shipping_quarters_report.h layout/shipping_quarters_report.cpp
  export/report_sheet_plan.h export/report_sheet_plan.cpp
  export/report_document_info.h export/report_document_info.cpp
  export/sheet_cells.h export/sheet_cells.cpp
  export/shipping_quarters_xlsx.h export/shipping_quarters_xlsx.cpp
  export/xlsx_save_command.h export/xlsx_save_command.cpp
  export/pdf_file_name.h export/pdf_file_name.cpp
  currency_edit.h currency_edit.cpp
  form_choices.h form_choices.cpp
  form_lookups.qrc
  tf_rmapeamento_expedicao_quatos_v6.ui
  tf_rmapeamento_expedicao_quatos_v6.h tf_rmapeamento_expedicao_quatos_v6.cpp
)
list(TRANSFORM R14_SHIPPING_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
