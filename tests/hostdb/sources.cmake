# Host databases built for tests: row by row (HostFixture) and opened as the session module
# opens them (openHostConnection). Linked by the tests of other folders too.
add_library(r14_hostfixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/host_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/host_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_session.h
  ${CMAKE_CURRENT_LIST_DIR}/host_session.cpp)
target_link_libraries(r14_hostfixture PUBLIC r14_hostdb r14_testsupport)

r14_add_test(tst_hostdb
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/host_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/tst_host_objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_password_hash.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_demo_database.cpp
  DEPS r14_hostfixture r14_demodb r14_shipping)
