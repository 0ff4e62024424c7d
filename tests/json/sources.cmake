r14_add_test(tst_json SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_json_field_map.cpp DEPS r14_json)
