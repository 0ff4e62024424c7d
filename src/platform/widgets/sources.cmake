# Small widgets Qt lacks.
set(R14_WIDGETS_SOURCES
  beep.h beep.cpp
  date_mask.h date_mask.cpp
  typed_date_edit.h typed_date_edit.cpp
  combo_width.h combo_width.cpp
  window_placement.h window_placement.cpp
)
list(TRANSFORM R14_WIDGETS_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
