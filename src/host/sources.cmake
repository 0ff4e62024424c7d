# Load and unload, the work behind the exports, the global windows. exports.cpp goes into
# the shared library only.
set(R14_HOST_SOURCES
  r14quartos.h
  settings_text.h settings_text.cpp
  deployment_settings.h deployment_settings.cpp
  window_factories.h window_factories.cpp
  exibir_relatorio.h exibir_relatorio.cpp
  host_error.h host_error.cpp
  library.h library.cpp
  qt_translations.h qt_translations.cpp
)
list(TRANSFORM R14_HOST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
