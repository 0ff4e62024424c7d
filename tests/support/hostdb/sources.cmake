# Host databases built for tests: row by row (HostFixture) and opened as the session module
# opens them (openHostConnection). Linked by the tests of every layer that needs one.
add_library(r14_hostfixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/host_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/host_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_session.h
  ${CMAKE_CURRENT_LIST_DIR}/host_session.cpp)
target_include_directories(r14_hostfixture PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(r14_hostfixture PUBLIC r14_hostdb r14_testsupport)
