# Files of this folder that go into r14_app (exports.cpp goes into the shared library only).
set(_here
  r14quartos.h
  settings_text.h
  settings_text.cpp
  deployment_settings.h
  deployment_settings.cpp
  report_window.h
  report_window.cpp
  exibir_relatorio.h
  exibir_relatorio.cpp
  library.h
  library.cpp
)
list(TRANSFORM _here PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND R14_APP_SOURCES ${_here})
