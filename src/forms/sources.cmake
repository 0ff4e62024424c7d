# Base form, print-form base, preview window, numeric edit, the error display.
set(R14_FORMS_SOURCES
  silent_abort.h
  error_display.h error_display.cpp
  num_edit.h num_edit.cpp
  global_form7.h global_form7.cpp global_form7.ui
  print_form7.h print_form7.cpp print_form7.ui
  preview7.h preview7.cpp preview7.ui
  preview_find_bar.h preview_find_bar.cpp
  preview_outline.h preview_outline.cpp
  toolbar_icons.h toolbar_icons.cpp
  toolbar_look.h toolbar_look.cpp
  long_work.h long_work.cpp
  long_statements.h long_statements.cpp
  pdf_save_command.h pdf_save_command.cpp
)
list(TRANSFORM R14_FORMS_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
