r14_add_test(tst_host_parts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_text.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_deployment_settings.cpp
  DEPS r14_app)
