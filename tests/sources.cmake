# Test support shared by every test executable, then one executable per folder.
add_library(r14_testmain STATIC ${CMAKE_CURRENT_LIST_DIR}/support/test_main.cpp)
target_link_libraries(r14_testmain PUBLIC r14_os Qt6::Widgets GTest::gtest)

add_library(r14_testsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/support/temp_dir.h
  ${CMAKE_CURRENT_LIST_DIR}/support/temp_dir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/owner_only.h
  ${CMAKE_CURRENT_LIST_DIR}/support/owner_only.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/other_user.h
  ${CMAKE_CURRENT_LIST_DIR}/support/other_user.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/special_files.h
  ${CMAKE_CURRENT_LIST_DIR}/support/special_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/build_machine_tool.h
  ${CMAKE_CURRENT_LIST_DIR}/support/run_tool.h
  ${CMAKE_CURRENT_LIST_DIR}/support/run_tool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/pdfa_check.h
  ${CMAKE_CURRENT_LIST_DIR}/support/pdfa_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/latin1_locale.h
  ${CMAKE_CURRENT_LIST_DIR}/support/latin1_locale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/xlsx_reader.h
  ${CMAKE_CURRENT_LIST_DIR}/support/xlsx_reader.cpp)
target_include_directories(r14_testsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
if(WIN32)
  target_link_libraries(r14_testsupport PRIVATE advapi32)
endif()
target_link_libraries(r14_testsupport PUBLIC Qt6::Core GTest::gtest PRIVATE PkgConfig::MiniZip)

include(GoogleTest)
file(GLOB _r14_test_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/sources.cmake
     ${CMAKE_CURRENT_LIST_DIR}/*/*/sources.cmake ${CMAKE_CURRENT_LIST_DIR}/*/*/*/sources.cmake)
foreach(_list IN LISTS _r14_test_lists)
  include(${_list})
endforeach()
