r14_add_test(tst_hostdb
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/host_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/tst_host_objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_password_hash.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_demo_database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_demo_db_command.cpp
    ${PROJECT_SOURCE_DIR}/tools/r14/demo_db_command.cpp
  DEPS r14_hostdb)
if(TARGET tst_hostdb)
  target_include_directories(tst_hostdb PRIVATE ${PROJECT_SOURCE_DIR}/tools/r14)
endif()
