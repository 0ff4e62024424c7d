r14_add_test(tst_hostdb
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/host_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/tst_host_objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_password_hash.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_demo_database.cpp
  DEPS r14_hostfixture r14_demodb r14_shipping)
