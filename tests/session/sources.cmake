r14_add_test(tst_session
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_text_routines.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_daily_log.cpp
  DEPS r14_app)
