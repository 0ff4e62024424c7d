r14_add_test(tst_session
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_text_routines.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_locale_encoding.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_daily_log.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_global_library.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_shared_routines.cpp
  DEPS r14_sessionfixture)
