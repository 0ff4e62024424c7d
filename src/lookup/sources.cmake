# Single- and multi-selection lookup dialogs.
set(R14_LOOKUP_SOURCES
  lookup_sql.h lookup_sql.cpp
  lookup_types.h
  wait_cursor.h
  lookup_grid_model.h lookup_grid_model.cpp
  lookup_dialog_base.h lookup_dialog_base.cpp
  tf_pesquisaglobal7.h tf_pesquisaglobal7.cpp tf_pesquisaglobal7.ui
  tf_pesquisaglobal7report.h tf_pesquisaglobal7report.cpp tf_pesquisaglobal7report.ui
)
list(TRANSFORM R14_LOOKUP_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
