# Files of this folder that go into r14_app.
set(_here
  shipping_quarters_sql.qrc
  shipping_quarters_filter.h
  shipping_quarters_error.h
  shipping_quarters_columns.h
  shipping_quarters_columns.cpp
  shipping_quarters_data.h
  shipping_quarters_data.cpp
)
list(TRANSFORM _here PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND R14_APP_SOURCES ${_here})

# The report window: its form, the numeric filter edit, the lookup statements and the report
# it produces.
set(_window
  currency_edit.h
  currency_edit.cpp
  form_lookups.qrc
  form_report.h
  form_report.cpp
  tf_rmapeamento_expedicao_quatos_v6.ui
  tf_rmapeamento_expedicao_quatos_v6.h
  tf_rmapeamento_expedicao_quatos_v6.cpp
)
list(TRANSFORM _window PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND R14_APP_SOURCES ${_window})

# The report layout: its template, the column and legend arrangement, the band handlers and
# the builder that binds them to the data.
set(_layout
  layout/shipping_quarters_layout.qrc
  layout/column_arrangement.h
  layout/column_arrangement.cpp
  layout/band_handlers.h
  layout/band_handlers.cpp
  layout/report_builder.h
  layout/report_builder.cpp
)
list(TRANSFORM _layout PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND R14_APP_SOURCES ${_layout})
