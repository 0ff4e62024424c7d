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
