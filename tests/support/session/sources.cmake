# The demonstration database opened as the host's session module, for the tests of the
# session routines and of the host entry points.
add_library(r14_sessionfixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/demo_session_module.h
  ${CMAKE_CURRENT_LIST_DIR}/demo_session_module.cpp)
target_include_directories(r14_sessionfixture PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(r14_sessionfixture PUBLIC r14_session r14_demodb r14_testsupport)
